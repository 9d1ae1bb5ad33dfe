#pragma once
// The project text writer and reader. The layout is part of the project format, so it is
// written here rather than by a general JSON library.
//
// Writing (formatting on): numbers by NumberText (the ECMAScript rule), not-finite numbers as
// 0; texts quoted with \t \n \r, \uXXXX (lower-case) for other codes below 32, for a surrogate
// without its partner and for U+FFFE and U+FFFF, \\, \" and \/ escaped and every other
// character as it is (so a text that the store keeps as UTF-8 comes back unchanged); a list is written on one line unless it has more
// than 13 elements, the element counts of it and all lists inside it add up to more than 13, or
// an object stands anywhere inside it; a broken list puts each further element on its own line
// at the list's inner indentation, with no line break before "]". An object puts each key on
// its own line, one tab deeper, and its "}" on a line of its own; keys are written as they are,
// without escaping. Indentation is by tabs; there is no line break after the last line.
//
// Reading accepts more than strict JSON: white space is any code of 32 or less; // and /* */
// comments; trailing commas before "]" and "}"; hexadecimal numbers (0x1F); Infinity,
// -Infinity and NaN; the text after the first complete value is ignored. A key met twice keeps
// its first place and its last value. Malformed text gives an error message of the form
// "<what> [pos=<n>] in <text>"; so does nesting deeper than kMaxDepth lists and objects, which
// keeps a hostile text from exhausting the stack. A text longer than 2 * kErrorContext
// characters is quoted only that far around the position, with "..." where it is cut, so that
// the message of a huge text stays short.

#include <QString>

#include "text/JsonValue.h"
#include "text/JsonWritable.h"

class JsonUtil {
public:
    // Lists and objects may nest this deep; one level more is an error.
    static constexpr int kMaxDepth = 512;
    // The characters of the text an error message quotes either side of its position.
    static constexpr int kErrorContext = 40;

    // The text of a value. The app always formats; unformatted text has no line breaks or
    // tabs and separates both keys and list elements by ", ".
    static QString stringify(const JsonValue& obj, bool doFormatting = true);
    static QString stringify(const JsonWritable& obj, bool doFormatting = true) {
        return stringify(JsonValue(&obj), doFormatting);
    }

    // What parse gives: the value, or an error message and a null value.
    struct Parsed {
        JsonValue value;
        QString error;
        // The error is nesting deeper than kMaxDepth: the text is whole, but too deep to read.
        bool tooDeep = false;
        bool ok() const { return error.isEmpty(); }
    };
    static Parsed parse(const QString& s);

    // For objects that write themselves (JsonWritable::writeJSON): appends one key and its value.
    void writeKeyValue(const QString& key, const JsonValue& value);

private:
    explicit JsonUtil(bool doFormatting) : formatting(doFormatting) {}

    void writeValue(const JsonValue& v);
    void writeList(const JsonList& list);
    void writeObject(const JsonObject* plain, const JsonWritable* self);
    void writeString(const QString& s);
    void writeNumber(double d);
    void appendIndent();

    QString out;
    int indent = 0;
    bool commaNeeded = false;
    bool formatting;
};
