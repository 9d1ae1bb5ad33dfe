/*
 * Turns doubles into text and text into doubles, wrapping the standard character conversions in
 * ECMAScript's grammar and notation. Text is trimmed, tried as a short whole number, then copied
 * to ASCII and checked in full before its digits reach the standard reader. Writing takes the
 * shortest digits and places the decimal point by magnitude. The QVariant functions choose a
 * conversion by the held type, and nothing keeps state between calls.
 */
#include "text/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {
constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// White space and line ends as ECMAScript trims them from a number's text.
bool isTrimmed(QChar c) {
    switch (c.unicode()) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0xA0: case 0xFEFF: case 0x2028: case 0x2029:
        return true;
    default:
        // Below 0x80 only the cases above are white space.
        return c.unicode() >= 0x80 && c.category() == QChar::Separator_Space;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads digits that passed the grammar check. The standard reader leaves the value alone when
// it is out of range; then the magnitude decides between infinity and zero.
double readDecimal(const std::string& intDigits, const std::string& fracDigits, const std::string& exponent) {
    // The parts are put together in one regular form: ".5" arrives without whole digits and is
    // read as "0.5", "5." as "5".
    std::string text = intDigits.empty() ? std::string("0") : intDigits;
    if (!fracDigits.empty()) text += '.' + fracDigits;
    if (!exponent.empty()) text += 'e' + exponent;
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (res.ec != std::errc::result_out_of_range) return value;
    // The power of ten of the first significant digit, clamped so huge exponents cannot overflow.
    long long power = 0;
    const size_t lead = intDigits.find_first_not_of('0');
    if (lead != std::string::npos) {
        // "00120" has its first significant digit at index 2 of 5, so the power is 5 - 2 - 1 = 2,
        // as in 1.2e2.
        power = qint64(intDigits.size() - lead) - 1;
    } else {
        const size_t fracLead = fracDigits.find_first_not_of('0');
        // All digits are zero, so the value is zero whatever the exponent.
        if (fracLead == std::string::npos) return 0;
        // "0.05" has one zero after the point, which gives -2, as in 5e-2.
        power = -qint64(fracLead) - 1;
    }
    long long e = 0;
    size_t i = 0;
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) i = 1;
    for (; i < exponent.size(); ++i) e = std::min<long long>(e * 10 + (exponent[i] - '0'), 1'000'000'000LL);
    power += negative ? -e : e;
    // Only values far beyond either end of the double range get here, so the sign of the power is
    // enough: "1e400" gives 400 and infinity, "0.001e-400" gives -403 and zero.
    return power > 0 ? inf : 0.0;
}

double readUnsigned(const std::string& s) {
    // The caller has already cut off a sign, so this also serves "+Infinity" and "-Infinity".
    if (s == "Infinity") return inf;
    size_t i = 0;
    std::string intDigits, fracDigits, exponent;
    while (i < s.size() && isDigit(s[i])) intDigits += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) fracDigits += s[i++];
    }
    // At least one digit is required on either side of the point; this turns away ".", "e5" and a
    // lone sign, which arrives as empty text.
    if (intDigits.empty() && fracDigits.empty()) return noNumber;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent += s[i++];
        // Measured after the optional sign, so that "1e" and "1e+" are both recognised as lacking
        // exponent digits.
        const size_t first = exponent.size();
        while (i < s.size() && isDigit(s[i])) exponent += s[i++];
        if (exponent.size() == first) return noNumber;
    }
    // Anything left over, as in "1a" or "1.2.3", spoils the whole text.
    if (i != s.size()) return noNumber;
    return readDecimal(intDigits, fracDigits, exponent);
}

double readHex(const std::string& digits) {
    if (digits.empty()) return noNumber;
    // The standard hex reader also knows fractions and binary exponents such as "1p4", which must
    // not count as numbers here.
    for (char c : digits)
        if (!isHexDigit(c)) return noNumber;
    double value = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
    // Whole digits can only leave the range upward, so no check for tiny values is needed.
    if (res.ec == std::errc::result_out_of_range) return inf;
    return value;
}
}  // namespace

QString NumberText::fromNumber(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (value == 0) return QStringLiteral("0");  // both zeros
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");

    // The shortest round-trip digits, from the standard writer's exponent form "d.ddde±XX".
    char buf[40];
    // The absolute value makes the text start with a digit; the sign is added below. At most 17
    // digits, a point and an exponent like "e-308" take 23 characters, so the buffer suffices.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string_view sci(buf, size_t(res.ptr - buf));
    const size_t e = sci.find('e');
    std::string digits(1, sci[0]);
    // In "1e+21" the "e" is at index 1 and there are no further digits; in "1.5e+21" it is at 3
    // and "5" is appended.
    if (e > 2) digits.append(sci.substr(2, e - 2));
    int exponent = 0;
    // Starts after the "e" and its sign, because from_chars accepts no plus.
    std::from_chars(sci.data() + e + 2, sci.data() + sci.size(), exponent);
    if (sci[e + 1] == '-') exponent = -exponent;

    const int k = int(digits.size());  // number of digits
    const int n = exponent + 1;        // position of the decimal point after the first digit
    std::string out = value < 0 ? "-" : "";
    // 1200 has digits "12", k = 2 and n = 4, so two zeros are appended.
    if (k <= n && n <= 21) {
        out += digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        // Here the point falls inside the digits: 12.5 has digits "125" and n = 2.
        out += digits.substr(0, size_t(n)) + '.' + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.00012 has digits "12" and n = -3, giving three zeros after the point. 1e-6 with n = -5
        // still fits; 1e-7 with n = -6 takes the exponent form.
        out += "0." + std::string(size_t(-n), '0') + digits;
    } else {
        out += digits[0];
        if (k > 1) out += '.' + digits.substr(1);
        out += n - 1 >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

double NumberText::toNumber(QStringView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && isTrimmed(text[from])) ++from;
    while (to > from && isTrimmed(text[to - 1])) --to;
    if (from == to) return 0;

    // Plain whole numbers of up to 15 digits, the usual content of a number slot, are exact
    // without the general reader.
    {
        qsizetype i = from;
        const bool negative = text[i] == QLatin1Char('-');
        if (negative || text[i] == QLatin1Char('+')) ++i;
        // Up to 15 digits stay below 2^53, so each step of the sum is exact. Any other character
        // leaves the loop, and the general reader starts over from the first character.
        if (i < to && to - i <= 15) {
            double whole = 0;
            qsizetype k = i;
            for (; k < to; ++k) {
                const char16_t c = text[k].unicode();
                if (c < u'0' || c > u'9') break;
                whole = whole * 10 + (c - u'0');
            }
            // Negating a double keeps the sign of "-0".
            if (k == to) return negative ? -whole : whole;
        }
    }

    std::string s;
    s.reserve(size_t(to - from));
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) return noNumber;  // a number's text is plain ASCII
        s += char(c);
    }
    // Tested before the signs are cut, so "-0x10" reaches readUnsigned, which stops at the "x" and
    // gives NaN.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return readHex(s.substr(2));
    if (s == "0x" || s == "0X") return noNumber;
    if (s[0] == '+') return readUnsigned(s.substr(1));
    if (s[0] == '-') return -readUnsigned(s.substr(1));
    return readUnsigned(s);
}

bool NumberText::isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

double NumberText::toNumber(const QVariant& value) {
    const int type = value.typeId();
    // The type check makes the cast valid, and the text is read where it lies without a copy.
    if (type == QMetaType::QString) return toNumber(QStringView(*static_cast<const QString*>(value.constData())));
    if (type == QMetaType::Double) return *static_cast<const double*>(value.constData());
    if (type == QMetaType::UnknownType) return noNumber;
    if (type == QMetaType::Bool) return value.toBool() ? 1 : 0;
    if (isNumber(value)) return value.toDouble();
    // Other types count by their text; one that has no text form gives an empty text and therefore
    // 0.
    return toNumber(QStringView(value.toString()));
}

QString NumberText::toText(const QVariant& value) {
    if (!value.isValid()) return QString();
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (isNumber(value)) return fromNumber(value.toDouble());
    return value.toString();
}

quint32 NumberText::toUint32(double value) {
    if (!std::isfinite(value)) return 0;
    // fmod keeps the sign of its operand, so -1 stays -1 and is then lifted to 4294967295. The
    // result must lie in range before the cast, as converting an out-of-range double is undefined.
    double m = std::fmod(std::trunc(value), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return quint32(m);
}

qint32 NumberText::toInt32(double value) { return qint32(toUint32(value)); }
