// The reader: the values it takes, the leniency beyond strict JSON, its exact error messages and
// its refusal of nesting that would exhaust the stack.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "JsonTestValues.h"

// Feeds texts to JsonUtil::parse and checks the value, or the exact error with its position and
// the part of the text it quotes. The reader takes the first value and ignores what follows it,
// and it accepts comments, trailing commas, hexadecimal numbers and words such as Infinity. A
// failure gives a null value together with a message. The last tests cover how a long text is
// shortened in the message and how deep lists and objects may nest.
TEST(JsonReaderTest, ReadsValuesAndItsLenientForms) {
    const struct {
        const char* what;
        QString input;
        JsonValue expected;
    } cases[] = {
        {"list", "[1, \"a\", true, false, null]", L(1, "a", true, false, nullptr)},
        {"object", "{\"a\": [], \"b\": {}}", O({{"a", L()}, {"b", O({})}})},
        {"a key met twice keeps its place and its last value", "{\"a\": 1, \"b\": 2, \"a\": 3}",
         O({{"a", 3}, {"b", 2}})},
        {"line comment", "// note\n5", 5},
        {"null", "null", JsonValue()},
        {"block comment with a lone asterisk", "/* a * b */ 7", 7},
        {"block comment closed by the first */ after it opens", "/*/ 2 */ 3", 3},
        {"comments and spaces in turn", " /**/ // x\n /* y */\t[ /* */ 1 ]", L(1)},
        {"any code of 32 or less is white space", QString(QChar(1)) + QChar(31) + "8", 8},
        {"trailing comma in a list", "[1, 2, ]", L(1, 2)},
        {"trailing comma in an object", "{\"a\": 1, }", O({{"a", 1}})},
        {"hexadecimal", "[0x1F, 0xff, 0x0]", L(31, 255, 0)},
        {"upper-case X is not hexadecimal", "0XFF", 0},
        {"hexadecimal rounds to the nearest double", "[0x20000000000001, 0x" + QString(300, 'F') + "]",
         L(9007199254740992.0, std::numeric_limits<double>::infinity())},
        {"words", "[Infinity, -Infinity]", L(std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity())},
        {"fractions and exponents", "[0.5, -12.5e-1, 2E3, 1e+2, 007]", L(0.5, -1.25, 2000, 100, 7)},
        {"a point without digits", "[1., 1.e2]", L(1, 100)},
        {"beyond the doubles", "[1e400, -1e400, 1e-400]",
         L(std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 0)},
        {"text after the first value is ignored", "[1] ] garbage {", L(1)},
        {"a second value is ignored too", "{} {\"a\": 1}", O({})},
        {"escapes", R"("\b\f\n\r\t\"\\\/\q\u0041\u00e9")", QString("\b\f\n\r\t\"\\/qA") + QChar(0xE9)},
        {"a surrogate pair from two escapes", R"("\uD83D\uDE00")", QString::fromUtf8("😀")},
        {"four characters that are not all hexadecimal give code 0", R"("\u12zyx")", QString(QChar(0)) + "x"},
        {"control characters inside a text are kept", "\"a\tb\nc\"", "a\tb\nc"},
    };
    for (const auto& c : cases) {
        const JsonUtil::Parsed p = JsonUtil::parse(c.input);
        ASSERT_TRUE(p.ok()) << c.what << ": " << p.error.toStdString();
        EXPECT_EQ(p.value, c.expected) << c.what << ": " << text(p.value, false);
    }
}

TEST(JsonReaderTest, NotANumberForms) {
    // Besides the word itself, a number that breaks off after "0x" or after its exponent sign is
    // read as NaN and not reported as an error.
    for (const char* input : {"NaN", "0x", "1e", "1e+", "-2E-"}) {
        const JsonUtil::Parsed p = JsonUtil::parse(input);
        ASSERT_TRUE(p.ok()) << input;
        ASSERT_TRUE(p.value.isNumber()) << input;
        EXPECT_TRUE(std::isnan(p.value.toNumber())) << input;
    }
    const JsonUtil::Parsed minusZero = JsonUtil::parse("-0");
    // Minus zero compares equal to zero, so the sign bit is what tells them apart.
    EXPECT_TRUE(std::signbit(minusZero.value.toNumber()));
}

TEST(JsonReaderTest, MalformedTextsGiveTheirMessagePositionAndText) {
    const struct {
        QString input;
        const char* message;
        int pos;
    } cases[] = {
        {"", "Incomplete JsonUtil data", 0},
        {"   ", "Incomplete JsonUtil data", 3},
        {"/* never closed", "Incomplete JsonUtil data", 15},
        {"{\"a\":", "Incomplete JsonUtil data", 5},
        {"tru", "Expected 'true'", 4},
        {"trux", "Expected 'true'", 4},
        {"fals", "Expected 'false'", 5},
        {"nil", "Expected 'null'", 4},
        {"Infinite", "Expected 'Infinity'", 8},
        {"Nan", "Expected 'NaN'", 3},
        {"@", "Bad character: @", 0},
        {"/ 1", "Bad character: /", 0},
        {"[1,,2]", "Bad character: ,", 3},
        {"[", "Incomplete array", 1},
        {"[1, 2", "Incomplete array", 5},
        {"[1, 2,", "Incomplete array", 6},
        {"[1 // to the end", "Incomplete array", 16},
        {"[1 2]", "Bad array syntax", 3},
        {"[1; 2]", "Bad array syntax", 2},
        {"{", "Incomplete object", 1},
        {"{\"a\"", "Incomplete object", 4},
        {"{\"a\": 1", "Incomplete object", 7},
        {"{a: 1}", "Bad object syntax", 1},
        {"{\"a\" 1}", "Bad object syntax", 5},
        {"{\"a\": 1 \"b\": 2}", "Bad object syntax", 8},
        {"{\"a\": 1,]", "Bad object syntax", 8},
        {"-", "At least one digit expected", 1},
        {"-Inf", "At least one digit expected", 1},
        {"[-x]", "At least one digit expected", 2},
        {"\"abc", "Incomplete string", 4},
        {"\"ab\\", "Incomplete string", 4},
        {"{\"ab", "Incomplete string", 4},
        {"\"\\u00", "Incomplete string", 7},
    };
    for (const auto& c : cases) {
        const JsonUtil::Parsed p = JsonUtil::parse(c.input);
        EXPECT_FALSE(p.ok()) << c.message;
        // Nothing of what was read before the error is handed out, not even the finished elements
        // of a list.
        EXPECT_TRUE(p.value.isNull()) << c.message;
        EXPECT_EQ(p.error, QString("%1 [pos=%2] in %3").arg(c.message).arg(c.pos).arg(c.input)) << c.message;
    }
}

TEST(JsonReaderTest, TheMessageOfALongTextQuotesOnlyAroundThePosition) {
    const int n = JsonUtil::kErrorContext;
    const auto repeat = [](int count, char c) { return QString(count, QLatin1Char(c)); };
    const QString a = repeat(3 * n, 'a');
    const QString pair = QString::fromUtf8("\U0001F600");  // two UTF-16 units
    // The error is at the "@" each time; what comes before it is a list's first element.
    const struct {
        // In the third case the "@" stands at 3n + 5. The n characters before it are the three of
        // the closing quote, comma and blank plus n - 3 letters, and the n from it on are the "@"
        // and n - 1 letters. Near either end of the text the window shifts instead of shrinking,
        // so "@" at position 0 is followed by 2n - 1 letters.
        QString input;
        QString quoted;
    } cases[] = {
        // Up to 2n characters the whole text; then 2n characters around the position.
        {repeat(2 * n - 1, ' ') + "@", repeat(2 * n - 1, ' ') + "@"},
        {"@" + a, "@" + a.left(2 * n - 1) + "..."},
        {"[\"" + a + "\", @" + a, "..." + a.left(n - 3) + "\", @" + a.left(n - 1) + "..."},
        {"[\"" + a + "\", @", "..." + a.left(2 * n - 4) + "\", @"},
        // A cut never splits a surrogate pair: the half at the start goes, the one at the end stays.
        {"[\"" + a + pair + repeat(n - 4, 'b') + "\", @" + a, "..." + repeat(n - 4, 'b') + "\", @" + a.left(n - 1) + "..."},
        {"[\"" + a + "\", @" + repeat(n - 2, 'c') + pair + a, "..." + a.left(n - 3) + "\", @" + repeat(n - 2, 'c') + pair + "..."},
    };
    for (const auto& c : cases) {
        const JsonUtil::Parsed p = JsonUtil::parse(c.input);
        // The filler has no "@" of its own, so the first one found is the one the reader stops at.
        const qsizetype at = c.input.indexOf(QLatin1Char('@'));
        EXPECT_EQ(p.error, QString("Bad character: @ [pos=%1] in %2").arg(at).arg(c.quoted)) << c.input.size();
    }
}

TEST(JsonReaderTest, NestingDeeperThanTheLimitIsRefusedNotOverflowed) {
    const int limit = JsonUtil::kMaxDepth;
    // Both markers take the same number. Each bracket is one character, so the first bracket
    // beyond the limit stands at the position equal to the limit.
    const QString expected = QString("Nested deeper than %1 lists and objects [pos=%1] in ").arg(limit);

    // None of the brackets is closed, so the depth has to be refused on the way down, before the
    // missing end could be noticed.
    const QString brackets(100000, QLatin1Char('['));
    const JsonUtil::Parsed deep = JsonUtil::parse(brackets);
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error, expected + "..." + QString(2 * JsonUtil::kErrorContext, QLatin1Char('[')) + "...");

    QString objects;
    // Each level takes five characters, which puts the first brace beyond the limit at five times
    // the limit.
    for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
    const JsonUtil::Parsed deepObjects = JsonUtil::parse(objects);
    ASSERT_FALSE(deepObjects.ok());
    EXPECT_TRUE(deepObjects.error.startsWith(QString("Nested deeper than %1 lists and objects [pos=%2]")
                                                 .arg(limit)
                                                 .arg(limit * 5)));

    // The limit itself is fine, both ways round.
    const QString atLimit = QString(limit, QLatin1Char('[')) + QString(limit, QLatin1Char(']'));
    const JsonUtil::Parsed ok = JsonUtil::parse(atLimit);
    ASSERT_TRUE(ok.ok()) << ok.error.left(80).toStdString();
    // Writing goes through the same depth, so a value the reader accepts at the limit can also be
    // written out again.
    EXPECT_EQ(JsonUtil::stringify(ok.value, false), atLimit);
    // One more pair around the same text makes limit + 1 levels, the smallest depth that is
    // refused.
    const JsonUtil::Parsed oneMore = JsonUtil::parse("[" + atLimit + "]");
    EXPECT_FALSE(oneMore.ok());
}
