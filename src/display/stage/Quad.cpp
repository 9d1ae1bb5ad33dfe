/*
 * Paints a filled rectangle from a stored size, colour and corner radius. Changes of look only ask
 * for a repaint, while a new size is announced to Qt before it is stored.
 */
#include "display/stage/Quad.h"

#include <QPainter>

Quad::Quad(qreal width, qreal height, QColor color, Node* parent)
    : Node(parent), w_(width), h_(height), color_(color) {
    // Node's constructor turns painting off; unless the flag is cleared, Qt would not call
    // paint().
    setFlag(QGraphicsItem::ItemHasNoContents, false);
}

void Quad::setSize(qreal width, qreal height) {
    prepareGeometryChange();
    w_ = width;
    h_ = height;
}

void Quad::setColor(QColor color) {
    color_ = color;
    update();
}

void Quad::setCornerRadius(qreal r) {
    radius_ = r;
    update();
}

void Quad::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    if (radius_ > 0) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawRoundedRect(boundingRect(), radius_, radius_);
    } else {
        painter->drawRect(boundingRect());
    }
}
