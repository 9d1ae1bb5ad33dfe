/*
 * Cuts the raw bytes before decoding, since no byte inside a multi-byte UTF-8 sequence equals CR
 * or LF.
 */
#include "text/TextLines.h"

QStringList TextLines::split(const QByteArray& data) {
    qsizetype pos = 0;
    const qsizetype n = data.size();
    if (n >= 3 && uchar(data[0]) == 0xEF && uchar(data[1]) == 0xBB && uchar(data[2]) == 0xBF) pos = 3;

    QStringList lines;
    qsizetype start = pos;
    while (pos < n) {
        const char c = data[pos];
        if (c != '\n' && c != '\r') {
            ++pos;
            continue;
        }
        lines << QString::fromUtf8(data.constData() + start, pos - start);
        pos += (c == '\r' && pos + 1 < n && data[pos + 1] == '\n') ? 2 : 1;
        start = pos;
    }
    // A closing line end adds no empty line: "a\n" gives one line, "a\n\n" two.
    if (start < n) lines << QString::fromUtf8(data.constData() + start, n - start);
    return lines;
}
