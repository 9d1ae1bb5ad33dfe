#pragma once
// Splits the bytes of an installed text file into lines, the way the language list and the
// translation catalogues are read.

#include <QByteArray>
#include <QStringList>

class TextLines {
public:
    // Skips a leading UTF-8 byte order mark (EF BB BF, only when all three bytes are there).
    // A line ends at LF, at CR LF, or at a lone CR, whose following byte then starts the next
    // line; the end of the data ends the last line. Each line is decoded as UTF-8 on its own,
    // so a broken sequence spoils only its own line (it decodes to U+FFFD).
    static QStringList split(const QByteArray& data);
};
