#pragma once
// The runtime's picture decoder: turns encoded bytes into a picture without holding up the
// frame loop. Decoding runs on a worker thread and the result comes back on the app's thread;
// in synchronous mode (tests, screenshots) it completes in the next frame instead, so the
// order of events is the same on every run.

#include <QImage>
#include <QObject>
#include <functional>

class ImageDecoder {
public:
    static void decode(const QByteArray& bytes, QObject* owner, std::function<void(QImage)> done);
    static void setSynchronous(bool on);
};
