/*
 * Parses by recursive descent: readValue skips space, looks at one character and hands over to the
 * method for that kind, which on success leaves the stream just past what it read. Lists and
 * objects call readValue again with a depth one greater. A failure stores its message through
 * fail, and each caller passes the false straight up. Numbers are first delimited on the stream
 * and then converted from that slice of the text; one that lacks needed digits after 0x or e
 * becomes NaN, not an error.
 */
#include "text/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "text/JsonUtil.h"

namespace {

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isHexDigit(int c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a hex digit. The bit 0x20 turns A-F into a-f, so 'B' gives 98 - 97 + 10 = 11.
int hexValue(int c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// The value of a number text that from_chars found too large or too small for a double: the
// decimal exponent of its first non-zero digit decides between infinity and zero.
double outOfRange(const std::string& t) {
    size_t k = 0;
    const bool negative = t[k] == '-';
    if (negative) ++k;
    long long intDigits = 0, fractionZeros = 0;
    bool nonZero = false;
    for (; k < t.size() && isDigit(t[k]); ++k)
        if (nonZero || t[k] != '0') {
            nonZero = true;
            ++intDigits;
        }
    if (k < t.size() && t[k] == '.')
        for (++k; k < t.size() && isDigit(t[k]); ++k)
            if (!nonZero) {
                if (t[k] == '0') ++fractionZeros;
                else nonZero = true;
            }
    long long exponent = 0;
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
        ++k;
        const bool down = k < t.size() && t[k] == '-';
        if (k < t.size() && (t[k] == '-' || t[k] == '+')) ++k;
        // The cap keeps a very long exponent from overflowing; it is far enough out to decide the
        // result for texts of ordinary length.
        for (; k < t.size(); ++k) exponent = std::min(exponent * 10 + (t[k] - '0'), 1000000000LL);
        if (down) exponent = -exponent;
    }
    // The power of ten of the first non-zero digit: 123e400 gives 3 - 1 + 400 = 402, so infinity;
    // 0.001e-400 gives -400 - 2 - 1 = -403, so zero. The sign is enough, because numbers near 1
    // never come here.
    const long long magnitude = intDigits > 0 ? intDigits - 1 + exponent : exponent - fractionZeros - 1;
    const double v = nonZero && magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
}

// ECMAScript text-to-number of a decimal text shaped -?D+(.D*)?([eE][+-]?D*)?: "1." is 1, an
// exponent without digits makes the whole text NaN.
double decimalValue(QStringView text) {
    std::string t;
    t.reserve(size_t(text.size()));
    bool exponent = false, exponentDigits = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char c = char(text[k].unicode());
        if (c == 'e' || c == 'E') exponent = true;
        else if (exponent && isDigit(c)) exponentDigits = true;
        // A point with no digit after it adds nothing and from_chars wants a digit there.
        if (c == '.' && (k + 1 == text.size() || !isDigit(text[k + 1].unicode()))) continue;
        t += c;
    }
    // Comes before the conversion, as a mantissa too large for a double would otherwise give
    // infinity instead of NaN.
    if (exponent && !exponentDigits) return std::numeric_limits<double>::quiet_NaN();
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range) return outOfRange(t);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::numeric_limits<double>::quiet_NaN();
    return v;
}

// Takes the digits without their 0x, which from_chars does not accept. Reading them as a
// floating-point number lets values wider than 64 bits through, rounded to a double.
double hexValue(QStringView digits) {
    if (digits.isEmpty()) return std::numeric_limits<double>::quiet_NaN();
    std::string t;
    t.reserve(size_t(digits.size()));
    for (const QChar c : digits) t += char(c.unicode());
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::hex);
    if (r.ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
    return v;
}

}  // namespace

bool JsonReader::read(JsonValue& out) {
    return readValue(out, 0);
}

// A text of any length is quoted short: the characters either side of the position, "..." where
// it is cut, never half a surrogate pair.
QString JsonReader::excerpt(const QString& text, qsizetype pos) {
    constexpr qsizetype n = JsonUtil::kErrorContext;
    if (text.size() <= 2 * n) return text;
    // The window keeps its full width near either end: with 200 characters and n = 40, position 10
    // quotes 0 to 80 and position 195 quotes 120 to 200.
    qsizetype from = std::clamp<qsizetype>(pos - n, 0, text.size() - 2 * n);
    qsizetype to = from + 2 * n;
    // A pair split at the front loses its second half; one split at the back is taken in whole.
    if (from > 0 && text[from].isLowSurrogate()) ++from;
    if (to < text.size() && text[to].isLowSurrogate()) ++to;
    QString quoted = text.mid(from, to - from);
    if (from > 0) quoted.prepend(QLatin1String("..."));
    if (to < text.size()) quoted.append(QLatin1String("..."));
    return quoted;
}

// Call this while the stream still stands at the place to report, since both the number and the
// excerpt come from in.pos().
bool JsonReader::fail(const QString& what) {
    message = what + QLatin1String(" [pos=") + QString::number(in.pos()) + QLatin1String("] in ") +
              excerpt(in.text(), in.pos());
    return false;
}

bool JsonReader::failTooDeep() {
    deep = true;
    return fail(QStringLiteral("Nested deeper than %1 lists and objects").arg(JsonUtil::kMaxDepth));
}

void JsonReader::skipSpace() {
    const QString& t = in.text();
    const QChar* d = t.constData();
    const qsizetype n = t.size();
    qsizetype k = in.pos();
    for (;;) {
        while (k < n && d[k].unicode() <= 32) ++k;
        // A '/' that opens no comment stays where it is, and the caller rejects it as an
        // unexpected character.
        if (k + 1 >= n || d[k] != QLatin1Char('/')) break;
        if (d[k + 1] == QLatin1Char('/')) {
            const qsizetype lf = t.indexOf(QLatin1Char('\n'), k + 2);
            k = lf < 0 ? n : lf + 1;
        } else if (d[k + 1] == QLatin1Char('*')) {
            const qsizetype close = t.indexOf(QLatin1String("*/"), k + 2);
            k = close < 0 ? n : close + 2;
        } else {
            break;
        }
    }
    moveTo(k);
}

bool JsonReader::readValue(JsonValue& out, int depth) {
    skipSpace();
    const int c = in.peekCode();
    switch (c) {
    case -1: return fail(QStringLiteral("Incomplete JsonUtil data"));
    case '"': {
        QString s;
        if (!readString(s)) return false;
        out = JsonValue(std::move(s));
        return true;
    }
    case '[': return readList(out, depth);
    case '{': return readObject(out, depth);
    // Here and in the next words out is set before the text is checked, so its value means nothing
    // when the result is false.
    case 't': out = true; return readWord(u"true", "Expected 'true'");
    case 'f': out = false; return readWord(u"false", "Expected 'false'");
    case 'n': out = nullptr; return readWord(u"null", "Expected 'null'");
    case 'I': out = std::numeric_limits<double>::infinity(); return readWord(u"Infinity", "Expected 'Infinity'");
    case 'N': out = std::numeric_limits<double>::quiet_NaN(); return readWord(u"NaN", "Expected 'NaN'");
    case '-':
        // Must be tried before readNumber, which insists on a digit after the minus.
        if (in.lookingAt(u"-Infinity")) {
            in.skip(9);
            out = -std::numeric_limits<double>::infinity();
            return true;
        }
        return readNumber(out);
    default:
        if (isDigit(c)) return readNumber(out);
        return fail(QLatin1String("Bad character: ") + in.peek());
    }
}

bool JsonReader::readWord(QStringView word, const char* expected) {
    const bool match = in.lookingAt(word);
    // The skip happens on a mismatch too, because the error position is meant to lie after the
    // word. What follows is not checked: "truex" passes here and leaves the x to the caller.
    in.skip(word.size());
    return match || fail(QLatin1String(expected));
}

bool JsonReader::readNumber(JsonValue& out) {
    const qsizetype start = in.pos();
    // Only an unsigned, lower-case 0x starts a hexadecimal number; -0x1F is read as -0 and stops
    // at the x.
    if (in.peekCode() == '0' && in.peekCode(1) == 'x') {
        in.skip(2);
        while (isHexDigit(in.peekCode())) in.skip(1);
        out = hexValue(QStringView(in.text()).mid(start + 2, in.pos() - start - 2));
        return true;
    }
    if (in.peekCode() == '-') in.skip(1);
    if (!isDigit(in.peekCode())) return fail(QStringLiteral("At least one digit expected"));
    while (isDigit(in.peekCode())) in.skip(1);
    if (in.peekCode() == '.') {
        in.skip(1);
        while (isDigit(in.peekCode())) in.skip(1);
    }
    if (in.peekCode() == 'e' || in.peekCode() == 'E') {
        in.skip(1);
        if (in.peekCode() == '+' || in.peekCode() == '-') in.skip(1);
        while (isDigit(in.peekCode())) in.skip(1);
    }
    // The scan above is loose on purpose of the conversion: 007 gives 7, "1." gives 1 and "1e"
    // gives NaN, all without an error.
    out = decimalValue(QStringView(in.text()).mid(start, in.pos() - start));
    return true;
}

bool JsonReader::readString(QString& out) {
    const QString& t = in.text();
    const QChar* d = t.constData();
    const qsizetype n = t.size();
    qsizetype k = in.pos() + 1;  // past the opening quote
    qsizetype runStart = k;      // the characters since the last escape go in a run at a time
    bool escapes = false;
    for (;;) {
        while (k < n && d[k] != QLatin1Char('"') && d[k] != QLatin1Char('\\')) ++k;
        if (k >= n) {
            moveTo(k);
            return fail(QStringLiteral("Incomplete string"));
        }
        if (d[k] == QLatin1Char('"')) {
            // With escapes, out already holds everything up to runStart and only the last run is
            // missing; without them the whole text is one slice that replaces out.
            if (escapes) out.append(QStringView(d + runStart, k - runStart));
            else out = t.mid(runStart, k - runStart);
            moveTo(k + 1);
            return true;
        }
        // Only the first escape clears out; later ones must keep what has been gathered.
        if (!escapes) out.clear();
        escapes = true;
        out.append(QStringView(d + runStart, k - runStart));
        if (++k >= n) {
            moveTo(k);
            return fail(QStringLiteral("Incomplete string"));
        }
        // Taking the character after the backslash here keeps an escaped quote from ending the
        // string.
        const char16_t c = d[k++].unicode();
        switch (c) {
        case u'b': out += QChar(u'\b'); break;
        case u'f': out += QChar(u'\f'); break;
        case u'n': out += QChar(u'\n'); break;
        case u'r': out += QChar(u'\r'); break;
        case u't': out += QChar(u'\t'); break;
        case u'u': {
            char16_t code = 0;
            bool hex = k + 4 <= n;
            for (qsizetype h = k; hex && h < k + 4; ++h) {
                hex = isHexDigit(d[h].unicode());
                if (hex) code = char16_t(code * 16 + hexValue(d[h].unicode()));
            }
            out += QChar(hex ? code : char16_t(0));
            k += 4;  // even past the end, where the text is then incomplete
            break;
        }
        // Quote, backslash and slash stand for themselves, and so does an unknown escape: \q gives
        // q.
        default: out += QChar(c);
        }
        runStart = k;
    }
}

bool JsonReader::readList(JsonValue& out, int depth) {
    // The outermost list has depth 0, so kMaxDepth levels pass and the next fails. Checking before
    // the skip leaves the position at the bracket.
    if (depth >= JsonUtil::kMaxDepth) return failTooDeep();
    in.skip(1);
    JsonList list;
    skipSpace();
    if (in.atEnd()) return fail(QStringLiteral("Incomplete array"));
    if (in.peekCode() != ']') {
        for (;;) {
            // The element is read straight into its slot. Nested lists fill a list of their own,
            // so this one cannot grow and move the slot meanwhile.
            if (!readValue(list.emplace_back(), depth + 1)) return false;
            skipSpace();
            const int c = in.peekCode();
            if (c == -1) return fail(QStringLiteral("Incomplete array"));
            if (c == ']') break;
            if (c != ',') return fail(QStringLiteral("Bad array syntax"));
            in.skip(1);
            skipSpace();
            if (in.atEnd()) return fail(QStringLiteral("Incomplete array"));
            // A trailing comma ends the list, so [1,] has one element; [,] fails, because
            // readValue meets the comma first.
            if (in.peekCode() == ']') break;
        }
    }
    in.skip(1);
    out = std::move(list);
    return true;
}

bool JsonReader::readObject(JsonValue& out, int depth) {
    if (depth >= JsonUtil::kMaxDepth) return failTooDeep();
    in.skip(1);
    JsonObject object;
    for (;;) {
        skipSpace();
        int c = in.peekCode();
        // The end is tested before the syntax, here and after the key and value, so that a cut-off
        // text is called incomplete and not badly formed.
        if (c == -1) return fail(QStringLiteral("Incomplete object"));
        if (c == '}') break;  // the empty object, or a trailing comma
        if (c != '"') return fail(QStringLiteral("Bad object syntax"));
        QString key;
        if (!readString(key)) return false;
        skipSpace();
        c = in.peekCode();
        if (c == -1) return fail(QStringLiteral("Incomplete object"));
        if (c != ':') return fail(QStringLiteral("Bad object syntax"));
        in.skip(1);
        JsonValue value;
        if (!readValue(value, depth + 1)) return false;
        object.insert(key, std::move(value));
        skipSpace();
        c = in.peekCode();
        if (c == -1) return fail(QStringLiteral("Incomplete object"));
        if (c == '}') break;
        if (c != ',') return fail(QStringLiteral("Bad object syntax"));
        in.skip(1);
    }
    in.skip(1);
    // out is assigned only once the closing brace is found, so a failed object never shows up half
    // filled.
    out = std::move(object);
    return true;
}
