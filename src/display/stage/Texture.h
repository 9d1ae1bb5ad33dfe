#pragma once
// A picture of the asset sheet with the factor that maps its pixels to stage units: a texture
// of an x2 sheet is drawn at half its pixel size. A texture only names its pixels (see
// PictureSource): its size needs no decoding, and whoever draws it holds `pixels()` while the
// picture is shown.

#include <QPixmap>
#include <QSizeF>
#include <memory>

#include "display/stage/PictureSource.h"

struct Texture {
    std::shared_ptr<PictureSource> source;
    qreal scale = 1;

    Texture() = default;
    Texture(std::shared_ptr<PictureSource> from, qreal k) : source(std::move(from)), scale(k) {}
    // A picture decoded already.
    Texture(QPixmap pixmap, qreal k)
        : source(pixmap.isNull() ? nullptr : std::make_shared<PictureSource>(std::move(pixmap))), scale(k) {}

    bool isNull() const { return !source || source->size().isEmpty(); }
    QSize pixelSize() const { return source ? source->size() : QSize(); }
    QSizeF size() const { return isNull() ? QSizeF() : QSizeF(pixelSize().width() / scale, pixelSize().height() / scale); }
    // The decoded pixels, decoded now unless someone holds them.
    PictureSource::Pixels pixels() const { return source ? source->pixels() : nullptr; }
    // The pixmap, for one use: drawing it holds the pixels only as long as the copy lives.
    QPixmap pixmap() const { return source ? source->pixels()->pixmap : QPixmap(); }
};
