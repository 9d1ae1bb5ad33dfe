#pragma once
// Scaled art drawn as plain copies. A smoothly scaled pixmap goes through the raster engine's
// filtering (spread over its worker threads) on every paint; instead each picture is scaled to
// the device pixels it covers once, per display scale and size, and kept in the pixmap cache,
// so a paint copies whole pixels. Only for painters that scale and move: rotated or mirrored
// art is filtered as it is painted, as before. A node whose size on the device changes from
// paint to paint (a scale tween) is filtered too until a size repeats, so an animation does not
// fill the cache with copies of sizes it shows once.

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <functional>
#include <optional>

class ScaledArt {
public:
    // Where `local` lands on the painter's device, edges rounded to whole pixels; nothing when the
    // painter rotates, shears or mirrors.
    static std::optional<QRect> deviceRect(const QPainter* painter, const QRectF& local);

    // Draws at `device` the picture that `make` renders for a size in physical pixels; the
    // picture is made once for each `key` and size and then comes from the cache. `last` is the
    // node's memory of its previous paint: a picture not yet in the cache is made only when the
    // node painted the same one last time. Returns false when the caller should filter instead.
    // The key of a picture put in the cache is added to `made`, so that whoever owns the source
    // pixels can take their copies out of the cache when the pixels go. `asMade`, a picture
    // already of the size the device wants, needs no copy: it is drawn as it is at once.
    static bool draw(QPainter* painter, const QRect& device, const QString& key,
                     const std::function<QPixmap(QSize)>& make, QString& last, QStringList* made = nullptr,
                     const QPixmap* asMade = nullptr);

    // A texture's pixmap scaled to `size`: the picture of an Image.
    static QPixmap scaledTo(const QPixmap& pixmap, QSize size);
};
