#pragma once
// A read position over a text: the character stream under the project reader, and the splitter
// of block templates into tokens.
//
// Positions count UTF-16 code units. The position starts at 0, never goes below 0, and may pass
// the end (nextString and skip move by the full count); every read beyond the end gives the
// empty text. The QString accessors are the stream's public face; code(), peekCode() and
// nextCode() are the same reads without building a text, for the reader's inner loops.

#include <QString>
#include <QStringList>
#include <QStringView>

class ReadStream {
public:
    explicit ReadStream(QString text) : src(std::move(text)) {}

    // The character at the position, advancing; the empty text at the end (not advancing).
    QString next();
    // The character at the position and the one after it, without advancing.
    QString peek() const { return QString(charAt(i)); }
    QString peek2() const { return QString(charAt(i + 1)); }
    // Up to n characters from the position.
    QString peekString(qsizetype n) const;
    // The same, advancing by n even past the end.
    QString nextString(qsizetype n);
    // Moves by n; a negative n moves back, but not before the start.
    void skip(qsizetype n);
    // Advances over characters with codes of 32 or less.
    void skipWhiteSpace();
    qsizetype pos() const { return i; }
    bool atEnd() const { return i >= src.size(); }
    const QString& text() const { return src; }

    // The code of the character `ahead` places from the position, or -1 outside the text.
    int peekCode(qsizetype ahead = 0) const {
        const qsizetype at = i + ahead;
        return at >= 0 && at < src.size() ? src.at(at).unicode() : -1;
    }
    // The code at the position, advancing; -1 at the end (not advancing).
    int nextCode() { return i < src.size() ? src.at(i++).unicode() : -1; }
    // Whether the text at the position starts with `word`.
    bool lookingAt(QStringView word) const { return QStringView(src).mid(i).startsWith(word); }

    // Splits a block template into its tokens (labels, "%n"-style slots, "@icon" names):
    // characters with codes of 32 or less separate tokens; a backslash takes the next character
    // into the token, both kept; a "%" that is not a token's first character starts a new
    // token; in a token that starts with "%", a "?" or "-" starts a new token.
    static QStringList tokenize(const QString& s);
    // Drops each backslash and keeps the character after it.
    static QString unescape(const QString& s);

private:
    QString charAt(qsizetype at) const { return at >= 0 && at < src.size() ? QString(src.at(at)) : QString(); }

    QString src;
    qsizetype i = 0;
};
