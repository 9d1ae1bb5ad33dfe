/*
 * Each pass drops what precedes the first opening brace and cuts one frame; the loop ends when
 * either brace is missing.
 */
#include "link/ble/ReplyFrames.h"

QList<QByteArray> ReplyFrames::take(QByteArray& buffer, qsizetype* dropped) {
    QList<QByteArray> frames;
    qsizetype lost = 0;
    for (;;) {
        const qsizetype open = buffer.indexOf('{');
        if (open < 0) {
            lost += buffer.size();
            buffer.clear();
            break;
        }
        if (open > 0) {
            lost += open;
            buffer.remove(0, open);
        }
        const qsizetype close = buffer.indexOf('}');
        if (close < 0) break;
        // A "{" inside means the frame in front was torn off: the last opener starts this one.
        const qsizetype start = buffer.lastIndexOf('{', close);
        // In "{ab{OK}" the closer is at 6 and the last opener before it at 3: three bytes are lost
        // and "OK" is taken.
        lost += start;
        frames.append(buffer.mid(start + 1, close - start - 1));
        buffer.remove(0, close + 1);
    }
    if (buffer.size() > maxPending) {
        lost += buffer.size();
        buffer.clear();
    }
    if (dropped) *dropped = lost;
    return frames;
}
