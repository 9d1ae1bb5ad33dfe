/*
 * Draws a texture as nine slices at a set size, from a cached copy in device pixels where possible
 * and directly otherwise. paint() takes the pixels when first needed and holds them until
 * releasePictures(); drawSlices() does the slicing for both routes.
 */
#include "display/stage/Scale9Image.h"

#include <QPainter>
#include <qdrawutil.h>

#include "display/stage/ScaledArt.h"

Scale9Image::Scale9Image(Texture texture, QRectF grid, Node* parent)
    : Node(parent), texture_(std::move(texture)), grid_(grid) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    const QSizeF s = texture_.size();
    w_ = s.width();
    h_ = s.height();
}

void Scale9Image::setSize(qreal width, qreal height) {
    prepareGeometryChange();
    w_ = width;
    h_ = height;
}

void Scale9Image::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (texture_.isNull()) return;
    if (!pixels_) pixels_ = texture_.pixels();
    // The key holds the grid and the set size besides the pixmap's own key, since the same pixels
    // cut or stretched differently make another picture.
    if (const auto device = ScaledArt::deviceRect(painter, boundingRect())) {
        // The whole nine-slice at the size it covers, drawn once.
        const QString key = QStringLiteral("s9%1:%2,%3,%4,%5:%6x%7")
                                .arg(pixels_->pixmap.cacheKey())
                                .arg(grid_.x())
                                .arg(grid_.y())
                                .arg(grid_.width())
                                .arg(grid_.height())
                                .arg(w_)
                                .arg(h_);
        const auto make = [this](QSize size) {
            QPixmap out(size);
            out.fill(Qt::transparent);
            QPainter p(&out);
            // drawSlices() works in local units, so a width of 100 rendered into 200 pixels needs
            // a scale of 2.
            p.scale(size.width() / w_, size.height() / h_);
            drawSlices(&p);
            return out;
        };
        // False the first time an uncached picture is wanted; the slices are then drawn directly
        // below, and a next paint with the same key and size makes the copy.
        if (ScaledArt::draw(painter, *device, key, make, lastArt_, &pixels_->cachedCopies)) return;
    }
    drawSlices(painter);
}

void Scale9Image::prefetchPictures(QThreadPool& pool) {
    if (!pixels_ && texture_.source) texture_.source->prefetch(pool);
}

void Scale9Image::releasePictures() {
    pixels_.reset();
    lastArt_.clear();
}

void Scale9Image::drawSlices(QPainter* painter) const {
    const QSizeF s = texture_.size();
    const qreal k = texture_.scale;
    // Target margins are in stage units and source margins in pixmap pixels, k times as large. For
    // a texture 30 wide with a grid from 10 to 20 and k 2, left and right are 10 in the target and
    // 20 in the source.
    const QMargins target(int(grid_.left()), int(grid_.top()), int(s.width() - grid_.right()),
                          int(s.height() - grid_.bottom()));
    const QMargins source(int(grid_.left() * k), int(grid_.top() * k), int((s.width() - grid_.right()) * k),
                          int((s.height() - grid_.bottom()) * k));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap& pixmap = pixels_ ? pixels_->pixmap : texture_.pixmap();
    qDrawBorderPixmap(painter, boundingRect().toAlignedRect(), target, pixmap, pixmap.rect(), source,
                      QTileRules(Qt::StretchTile));
}
