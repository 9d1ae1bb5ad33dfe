#include "display/stage/PictureSource.h"

#include <QPixmapCache>

PictureSource::Decoded::~Decoded() {
    for (const QString& key : std::as_const(cachedCopies)) QPixmapCache::remove(key);
}

PictureSource::PictureSource(QSize size, Decoder decode) : size_(size), decode_(std::move(decode)) {}

PictureSource::PictureSource(QPixmap pixmap) : size_(pixmap.size()) {
    auto decoded = std::make_shared<Decoded>();
    decoded->pixmap = std::move(pixmap);
    kept_ = decoded;
    live_ = kept_;
}

PictureSource::Pixels PictureSource::pixels() {
    if (Pixels live = live_.lock()) return live;
    auto decoded = std::make_shared<Decoded>();
    if (decode_) decoded->pixmap = QPixmap::fromImage(decode_());
    ++decodes_;
    live_ = decoded;
    return decoded;
}
