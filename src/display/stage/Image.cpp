/*
 * Draws a texture, loading its pixels at the first paint and holding them until releasePictures().
 * Painting tries a copy scaled to the device first and otherwise lets the painter scale the pixmap
 * smoothly.
 */
#include "display/stage/Image.h"

#include <QPainter>

#include "display/stage/ScaledArt.h"

Image::Image(Texture texture, Node* parent) : Node(parent), texture_(std::move(texture)) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
}

void Image::setTexture(Texture texture) {
    // Qt needs this call before the bounding rectangle changes, and the new texture may have
    // another size.
    prepareGeometryChange();
    texture_ = std::move(texture);
    // paint() and colorAt() load only when they hold nothing, so without this they would go on
    // using the old picture.
    releasePictures();
    update();
}

QRectF Image::boundingRect() const { return QRectF(QPointF(0, 0), texture_.size()); }

void Image::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (texture_.isNull()) return;
    if (!pixels_) pixels_ = texture_.pixels();
    const QPixmap& pixmap = pixels_->pixmap;
    if (const auto device = ScaledArt::deviceRect(painter, boundingRect())) {
        if (ScaledArt::draw(painter, *device, QStringLiteral("image%1").arg(pixmap.cacheKey()),
                            [&pixmap](QSize size) { return ScaledArt::scaledTo(pixmap, size); }, lastArt_,
                            &pixels_->cachedCopies, &pixmap))
            return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(boundingRect(), pixmap, QRectF(pixmap.rect()));
}

void Image::prefetchPictures(QThreadPool& pool) {
    if (!pixels_ && texture_.source) texture_.source->prefetch(pool);
}

void Image::releasePictures() {
    pixels_.reset();
    colors_ = QImage();
    lastArt_.clear();
}

QColor Image::colorAt(QPointF local) const {
    if (texture_.isNull()) return Qt::transparent;
    if (colors_.isNull()) colors_ = texture_.pixmap().toImage();
    // Stage units times the texture's scale give pixels: at scale 2, the point (10.6, 3) reads
    // pixel (21, 6).
    const QPoint px(int(local.x() * texture_.scale), int(local.y() * texture_.scale));
    if (!colors_.rect().contains(px)) return Qt::transparent;
    return colors_.pixelColor(px);
}
