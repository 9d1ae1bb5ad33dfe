#pragma once
// Scaled art drawn as plain copies. A smoothly scaled pixmap goes through the raster engine's
// filtering (spread over its worker threads) on every paint; instead each picture is scaled to
// the device pixels it covers once, per display scale and size, and kept in the pixmap cache,
// so a paint copies whole pixels. Only for painters that scale and move: rotated or mirrored
// art is filtered as it is painted, as before.

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <functional>
#include <optional>

class ScaledArt {
public:
    // Where `local` lands on the painter's device, edges rounded to whole pixels; nothing when the
    // painter rotates, shears or mirrors.
    static std::optional<QRect> deviceRect(const QPainter* painter, const QRectF& local);

    // Draws at `device` the picture that `make` renders for a size in physical pixels; the
    // picture is made once for each `key` and size and then comes from the cache.
    static void draw(QPainter* painter, const QRect& device, const QString& key,
                     const std::function<QPixmap(QSize)>& make);

    // A texture's pixmap scaled to `size`: the picture of an Image.
    static QPixmap scaledTo(const QPixmap& pixmap, QSize size);
};
