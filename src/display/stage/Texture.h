#pragma once
// A picture of the asset sheet with the factor that maps its pixels to stage units: a texture
// of an x2 sheet is drawn at half its pixel size.

#include <QPixmap>
#include <QSizeF>

struct Texture {
    QPixmap pixmap;
    qreal scale = 1;

    bool isNull() const { return pixmap.isNull(); }
    QSizeF size() const { return pixmap.isNull() ? QSizeF() : QSizeF(pixmap.width() / scale, pixmap.height() / scale); }
};
