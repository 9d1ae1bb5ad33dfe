/*
 * Declares a coloured rectangle whose one box, starting at the local origin, serves both painting
 * and hit testing.
 */
#pragma once
// A filled rectangle of one colour, optionally with rounded corners.

#include <QColor>

#include "display/stage/Node.h"

class Quad : public Node {
    Q_OBJECT
public:
    Quad(qreal width, qreal height, QColor color, Node* parent = nullptr);

    void setSize(qreal width, qreal height);
    void setColor(QColor color);
    QColor color() const { return color_; }
    void setCornerRadius(qreal r);

    bool hitsLocal(QPointF local) const override { return boundingRect().contains(local); }
    // Replaces Node's version, which returns the clip rectangle. It follows w_ and h_ directly, so
    // they may change only after prepareGeometryChange().
    QRectF boundingRect() const override { return {0, 0, w_, h_}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    qreal w_, h_;
    QColor color_;
    qreal radius_ = 0;
};
