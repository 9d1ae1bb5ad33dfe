#include "display/stage/ScaledArt.h"

#include <QPaintDevice>
#include <QPixmapCache>

namespace {
// Room for the scaled art of a few screens at x2: a full-screen backdrop alone is 4 MB.
constexpr int kCacheKb = 64 * 1024;
}  // namespace

std::optional<QRect> ScaledArt::deviceRect(const QPainter* painter, const QRectF& local) {
    const QTransform& t = painter->worldTransform();
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) return std::nullopt;
    const QRectF r = t.mapRect(local);
    const int left = qRound(r.left()), top = qRound(r.top());
    return QRect(QPoint(left, top), QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1));
}

bool ScaledArt::draw(QPainter* painter, const QRect& device, const QString& key,
                     const std::function<QPixmap(QSize)>& make, QString& last, QStringList* made,
                     const QPixmap* asMade) {
    if (device.isEmpty()) return true;
    if (QPixmapCache::cacheLimit() < kCacheKb) QPixmapCache::setCacheLimit(kCacheKb);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize physical = (QSizeF(device.size()) * dpr).toSize();
    const QString fullKey = QStringLiteral("%1@%2x%3").arg(key).arg(physical.width()).arg(physical.height());
    QPixmap picture;
    if (asMade && asMade->size() == physical) {
        // Art drawn at the size it was made for is copied as it is, from the first paint on.
        picture = *asMade;
    } else if (!QPixmapCache::find(fullKey, &picture)) {
        const bool repeated = last == fullKey;
        last = fullKey;
        if (!repeated) return false;
        picture = make(physical);
        if (picture.isNull()) return false;
        QPixmapCache::insert(fullKey, picture);
        if (made && !made->contains(fullKey)) made->append(fullKey);
    }
    last = fullKey;
    // Whole pixels onto whole pixels: without the smoothing hint the raster engine copies the
    // rows itself; with it, even an unscaled picture goes through its span filler and threads.
    // The painter is put in device pixels rather than the picture given the device's pixel
    // ratio, which would copy a picture shared with its source.
    const QTransform before = painter->worldTransform();
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(QPointF(device.topLeft()) * dpr, picture);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter->setWorldTransform(before);
    return true;
}

QPixmap ScaledArt::scaledTo(const QPixmap& pixmap, QSize size) {
    if (pixmap.size() == size) return pixmap;
    return pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
