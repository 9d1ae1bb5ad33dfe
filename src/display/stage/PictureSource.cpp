/*
 * Hands out decoded pixels by shared pointer and remembers them weakly, so their holders decide
 * how long they live. pixels() tries the live picture first, then a decode begun by prefetch(),
 * and only then decodes on the spot.
 */
#include "display/stage/PictureSource.h"

#include <QPixmapCache>
#include <QThreadPool>
#include <chrono>
#include <thread>

#include "display/stage/WaitingWork.h"

PictureSource::Decoded::~Decoded() {
    for (const QString& key : std::as_const(cachedCopies)) QPixmapCache::remove(key);
}

PictureSource::PictureSource(QSize size, Decoder decode) : size_(size), decode_(std::move(decode)) {}

PictureSource::PictureSource(QPixmap pixmap) : size_(pixmap.size()) {
    auto decoded = std::make_shared<Decoded>();
    decoded->pixmap = std::move(pixmap);
    // This strong reference keeps live_ from expiring, so pixels() never needs the decoder, which
    // is empty here.
    kept_ = decoded;
    live_ = kept_;
}

PictureSource::Pixels PictureSource::pixels() {
    if (Pixels live = live_.lock()) return live;
    auto decoded = std::make_shared<Decoded>();
    if (ahead_.valid()) {
        WaitingWork::waitUntil([this] { return ahead_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        // get() uses up the future, so ahead_ becomes invalid and a later prefetch() can start
        // afresh.
        decoded->pixmap = QPixmap::fromImage(ahead_.get());
    } else if (decode_) {
        decoded->pixmap = QPixmap::fromImage(decode_());
    }
    ++decodes_;
    live_ = decoded;
    return decoded;
}

void PictureSource::prefetch(QThreadPool& pool) {
    if (!decode_ || ahead_.valid() || !live_.expired()) return;
    auto done = std::make_shared<std::promise<QImage>>();
    ahead_ = done->get_future();
    // The job owns copies of the decoder and the promise and does not touch this object, so it can
    // outlive it.
    pool.start([decode = decode_, done] {
        std::this_thread::yield();  // a worker just started may have taken the GUI thread's processor
        done->set_value(decode());
        WaitingWork::wake();
    });
}
