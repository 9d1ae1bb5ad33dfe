#pragma once
// Cuts the robot's reply frames, "{" text "}", out of the bytes gathered from notifications.
// A frame may come in any number of notifications and several may come in one; each complete
// frame is taken out on its own, in order. Bytes outside a frame (noise, or the torn front of a
// frame from an earlier link) are dropped so that the next frame is found, and a partial frame
// that grows past any reply a robot sends is given up.

#include <QByteArray>
#include <QList>

class ReplyFrames final {
public:
    // No robot reply comes near this without its closing brace.
    static constexpr qsizetype maxPending = 512;

    // Takes every complete frame's inner bytes out of `buffer`, leaving only the start of an
    // unfinished frame (or nothing). `dropped`, when given, receives the number of bytes thrown away.
    static QList<QByteArray> take(QByteArray& buffer, qsizetype* dropped = nullptr);
};
