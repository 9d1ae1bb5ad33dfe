/*
 * Decodes on the global thread pool and queues the picture to the owner's thread or, in
 * synchronous mode, puts the whole decode on the frame clock. Bytes that cannot be decoded give
 * `done` a null QImage, so it has to check.
 */
#include "display/ImageDecoder.h"

#include <QPointer>
#include <QThreadPool>

#include "base/FrameClock.h"

namespace {
bool g_synchronous = false;
}

void ImageDecoder::setSynchronous(bool on) { g_synchronous = on; }

void ImageDecoder::decode(const QByteArray& bytes, QObject* owner, std::function<void(QImage)> done) {
    if (g_synchronous) {
        FrameClock::shared().callLater(0, [bytes, done] { done(QImage::fromData(bytes)); }, owner);
        return;
    }
    QPointer<QObject> guard(owner);
    QThreadPool::globalInstance()->start([bytes, done, guard] {
        QImage image = QImage::fromData(bytes);
        if (!guard) return;
        QMetaObject::invokeMethod(
            guard.data(),
            [image = std::move(image), done, guard] {
                // No callback if the owner was destroyed while the picture waited in the queue.
                if (guard) done(image);
            },
            Qt::QueuedConnection);
    });
}
