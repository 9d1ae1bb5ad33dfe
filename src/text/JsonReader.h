#pragma once
// The reader behind JsonUtil::parse: one value from the start of a text, by recursive descent
// over a ReadStream, with the leniency described in JsonUtil.h.
//
// Errors stop the reading at once. The message names what went wrong and the stream position:
// at the offending character for "Bad character", "Bad array syntax", "Bad object syntax" and
// "At least one digit expected"; just past the word's length for "Expected 'true'" and the
// other words; at (or, after a cut-off \u escape, past) the end for the "Incomplete" messages;
// at the opening bracket for nesting that is too deep.

#include <QString>

#include "text/JsonValue.h"
#include "text/ReadStream.h"

class JsonReader {
public:
    explicit JsonReader(const QString& text) : in(text) {}

    // Reads the first value of the text into out; false, with error() set, when the text is
    // malformed before that value is complete.
    bool read(JsonValue& out);
    const QString& error() const { return message; }
    // Whether the error is nesting deeper than JsonUtil::kMaxDepth.
    bool tooDeep() const { return deep; }

private:
    bool readValue(JsonValue& out, int depth);
    bool readList(JsonValue& out, int depth);
    bool readObject(JsonValue& out, int depth);
    bool readString(QString& out);
    bool readNumber(JsonValue& out);
    // Takes the word at the position; false when the text there differs.
    bool readWord(QStringView word, const char* expected);
    // Skips white space and comments, as often as they follow each other.
    void skipSpace();
    bool fail(const QString& what);
    bool failTooDeep();
    static QString excerpt(const QString& text, qsizetype pos);
    void moveTo(qsizetype at) { in.skip(at - in.pos()); }

    ReadStream in;
    QString message;
    bool deep = false;
};
