// Numbers to text and back, against what ECMAScript 5.1 gives for String(x) and Number(s).
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "text/NumberText.h"

namespace {
// NaN compares unequal to itself, so the tables that expect it need a branch with std::isnan; a
// plain EXPECT_EQ would fail on a right answer.
constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
}  // namespace

// The digits written are the fewest that still name the same double: 0.1 needs one, while 0.1 +
// 0.2 needs seventeen because "0.3" would read back as a different value. Negative zero loses its
// sign here, though reading "-0" keeps it.
TEST(NumberTextTest, WritesNumbersAsECMAScriptDoes) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1, "-1"},
        {255, "255"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {4294967295.0, "4294967295"},
        {9007199254740992.0, "9007199254740992"},
        // Plain notation up to below 1e21, exponent notation from there.
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {999999999999999900000.0, "999999999999999900000"},
        {1e21, "1e+21"},
        {1.2e21, "1.2e+21"},
        {-1.5e300, "-1.5e+300"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        // Plain notation down to 1e-6, exponent notation below.
        {0.000001, "0.000001"},
        {0.000001234, "0.000001234"},
        {2.5e-5, "0.000025"},
        {1e-7, "1e-7"},
        {-1.5e-9, "-1.5e-9"},
        {5e-324, "5e-324"},
        {noNumber, "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    // The std::string on the left makes EXPECT_EQ compare characters; two const char* would be
    // compared by address.
    for (const auto& c : cases) EXPECT_EQ(NumberText::fromNumber(c.value).toStdString(), c.text) << c.text;
}

// Out-of-range texts are still numbers: 1e400 gives infinity and 1e-400 gives 0, not NaN.
// 9007199254740993 is 2^53 + 1, halfway between two doubles, and the tie goes to the even one,
// 2^53.
TEST(NumberTextTest, ReadsTextsAsECMAScriptDoes) {
    const struct {
        const char16_t* text;
        // NaN here means that the text as a whole must be refused; a valid start such as the 1 in
        // "1a" does not count.
        double value;
    } cases[] = {
        // Empty and blank texts are 0; white space around a number is ignored, inside it is not.
        {u"", 0},
        {u"   ", 0},
        {u"\t\n 12 \r", 12},
        {u"\u00A012\uFEFF", 12},
        {u"\u3000 7\u2028", 7},
        {u"1 2", noNumber},
        // Decimal forms.
        {u"12", 12},
        {u"+12", 12},
        {u"-12", -12},
        {u"00012", 12},
        {u"010", 10},  // a leading zero is no octal
        {u"1.5", 1.5},
        {u".5", 0.5},
        {u"5.", 5},
        {u"-.5e1", -5},
        {u".", noNumber},
        {u"1e3", 1000},
        {u"1E-3", 0.001},
        {u"1e+3", 1000},
        {u"1.e2", 100},
        {u"1e", noNumber},
        {u"e1", noNumber},
        {u"1e1.5", noNumber},
        {u"+-1", noNumber},
        {u"-", noNumber},
        {u"9007199254740993", 9007199254740992},  // rounds to the nearest double
        {u"1e400", inf},
        {u"-1e400", -inf},
        {u"1e-400", 0},
        {u"0.00000000000000000000000000000000000000000001e-400", 0},
        {u"5e-324", 5e-324},
        // Hexadecimal, without a sign.
        {u"0x1A", 26},
        {u"0X1a", 26},
        {u" 0xff ", 255},
        {u"0x", noNumber},
        {u"0x1g", noNumber},
        {u"-0x10", noNumber},
        {u"+0x10", noNumber},
        // No binary or octal prefixes, no separators, no other digits.
        {u"0b1", noNumber},
        {u"0o17", noNumber},
        {u"1_000", noNumber},
        {u"\uFF11", noNumber},
        // Words.
        {u"Infinity", inf},
        {u"+Infinity", inf},
        {u"-Infinity", -inf},
        {u"infinity", noNumber},
        {u"Inf", noNumber},
        {u"NaN", noNumber},
        {u"1a", noNumber},
        {u"abc", noNumber},
        {u"true", noNumber},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const double got = NumberText::toNumber(text);
        // EXPECT_EQ takes 0 and -0 as equal, so this loop cannot see the sign of a zero.
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(got)) << text.toStdString() << " gave " << got;
        else EXPECT_EQ(got, c.value) << text.toStdString();
    }
    // Needs signbit because -0 == 0 holds.
    EXPECT_TRUE(std::signbit(NumberText::toNumber(QStringLiteral("-0"))));
    // 300 digits F come to about 16^300 = 2^1200, beyond the largest double of just under 2^1024,
    // so long hexadecimal input must overflow to infinity and not wrap.
    EXPECT_EQ(NumberText::toNumber(QStringLiteral("0x") + QString(300, QLatin1Char('F'))), inf);
}

// Exact equality is meant, without a tolerance: the written digits must lead back to the same
// double, from the smallest subnormal to the largest finite value. NaN is left out since it never
// equals itself.
TEST(NumberTextTest, EveryWrittenNumberReadsBack) {
    for (double v : {0.1, 1.0 / 3, 1e21, 1.5e-7, 123456.789, -4.35, 5e-324, 1.7976931348623157e308, -inf})
        EXPECT_EQ(NumberText::toNumber(NumberText::fromNumber(v)), v) << NumberText::fromNumber(v).toStdString();
}

// An invalid QVariant and an empty string both give the text "", but as numbers they differ: NaN
// for the first, 0 for the second. Strings come back from toText with their blanks, even where
// toNumber skips them, as in " 3 ".
TEST(NumberTextTest, BlockValuesConvertByKind) {
    const struct {
        // The literal picks the stored type: 90.0 is kept as a double and 7 as an int, so both
        // kinds of number are covered.
        QVariant value;
        double number;
        const char* text;
    } cases[] = {
        {QVariant(), noNumber, ""},
        {true, 1, "true"},
        {false, 0, "false"},
        {90.0, 90, "90"},
        {0.1, 0.1, "0.1"},
        {7, 7, "7"},
        {QStringLiteral(" 3 "), 3, " 3 "},
        {QStringLiteral("to the left"), noNumber, "to the left"},
        {QStringLiteral(""), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const double got = NumberText::toNumber(c.value);
        if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(got));
        else EXPECT_EQ(got, c.number);
        EXPECT_EQ(NumberText::toText(c.value).toStdString(), c.text);
    }
}

// The fraction is cut toward zero first, then the value is taken modulo 2^32: -2.9 becomes -2 and,
// unsigned, 4294967296 - 2 = 4294967294. NaN and the infinities give 0.
TEST(NumberTextTest, WholeNumbersWrapToThirtyTwoBits) {
    const struct {
        double value;
        quint32 asUnsigned;
        // Same 32 bits as asUnsigned, with 2^32 subtracted from 2^31 upward. So 2147483648 turns
        // into the lowest qint32, spelled -2147483647 - 1 because 2147483648 does not fit an int,
        // while 1661992960 stays as it is.
        qint32 asSigned;
    } cases[] = {
        {2.9, 2, 2},
        {-2.9, 4294967294u, -2},
        {-1, 4294967295u, -1},
        {-0.5, 0, 0},
        {4294967296.0, 0, 0},
        {4294967297.5, 1, 1},
        {2147483648.0, 2147483648u, -2147483647 - 1},
        {1e20, 1661992960u, 1661992960},
        {noNumber, 0, 0},
        {inf, 0, 0},
        {-inf, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::toUint32(c.value), c.asUnsigned) << c.value;
        EXPECT_EQ(NumberText::toInt32(c.value), c.asSigned) << c.value;
    }
}
