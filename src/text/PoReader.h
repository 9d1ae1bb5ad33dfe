#pragma once
// Reads a translation catalogue in the gettext PO text format into a dictionary from English
// text to translated text. The reader is forgiving by design: it never fails, takes from
// broken data what it can, and runs in time linear in the size of the data.
//
// Rules, after the lines are split (TextLines) and each is trimmed: empty lines and lines
// starting with "#" are dropped. A line that begins with "msgid" (any letter case, so also
// "msgid_plural") stores the pair read so far, if a value was being read, and starts a new key;
// otherwise a line that begins with "msgstr" (also "msgstr[0]") starts a new value. Every line,
// the keyword lines included, then adds its quoted text to the key or the value being read.
// At the end the last pair is stored; a later key replaces an earlier one, and the empty key
// (the catalogue's header) is dropped.

#include <QByteArray>
#include <QHash>
#include <QString>

class PoReader {
public:
    static QHash<QString, QString> read(const QByteArray& data);

    // The quoted text of one trimmed line: from after the first double quote (else after the
    // first blank, else from the start) up to the next unescaped double quote or the line's
    // end. A backslash takes the next character literally, except that n, r and t stand for
    // line feed, carriage return and tab; a backslash ending the line stays a backslash.
    static QString quotedText(const QString& line);
};
