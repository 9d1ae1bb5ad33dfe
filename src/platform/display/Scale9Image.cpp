/*
 * Draws a texture at a chosen size by stretching its middle while the borders outside the grid
 * keep their thickness.
 */
#include "platform/display/Scale9Image.h"

#include <QPainter>
#include <qdrawutil.h>

Scale9Image::Scale9Image(Texture texture, QRectF grid, Node* parent)
    : Node(parent), texture_(std::move(texture)), grid_(grid) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    const QSizeF s = texture_.size();
    w_ = s.width();
    h_ = s.height();
}

void Scale9Image::setSize(qreal width, qreal height) {
    // The scene must hear of the change while the old size still stands, or it may leave stale
    // areas.
    prepareGeometryChange();
    w_ = width;
    h_ = height;
}

void Scale9Image::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (texture_.isNull()) return;
    const QSizeF s = texture_.size();
    const qreal k = texture_.scale;
    // Target margins are in the item's units, source margins in pixmap pixels: a grid left of 10
    // at scale 2 gives 10 and 20.
    const QMargins target(int(grid_.left()), int(grid_.top()), int(s.width() - grid_.right()),
                          int(s.height() - grid_.bottom()));
    const QMargins source(int(grid_.left() * k), int(grid_.top() * k), int((s.width() - grid_.right()) * k),
                          int((s.height() - grid_.bottom()) * k));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    qDrawBorderPixmap(painter, boundingRect().toAlignedRect(), target, texture_.pixmap,
                      texture_.pixmap.rect(), source, QTileRules(Qt::StretchTile));
}
