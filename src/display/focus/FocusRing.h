#pragma once
// The ring around the control that has the keyboard focus: a rounded band of the house's sunny
// yellow between two navy edges, so that it stands out on the sky, on white panels, on coloured
// buttons and on dimmed covers alike. It takes no touches.

#include "display/stage/Node.h"

class FocusRing final : public Node {
    Q_OBJECT
public:
    // Design units, times the layout scale: how far the ring stands off the control, its width.
    static constexpr qreal kGap = 3;
    static constexpr qreal kBand = 4;
    static constexpr qreal kEdge = 1.5;

    explicit FocusRing(qreal scale, Node* parent = nullptr);

    // Surrounds a box given in stage units, kept inside `stage` so that no edge is cut off.
    void surround(const QRectF& stageBox, const QRectF& stage);
    QRectF ringRect() const { return rect_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    bool hitsLocal(QPointF) const override { return false; }

private:
    qreal scale_;
    QRectF rect_;
};
