/*
 * Draws a rounded band around the box given to surround(), which stores the middle line of the
 * band in rect_; boundingRect() and paint() both work from that line.
 */
#include "display/focus/FocusRing.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
const QColor kYellow("#ffd24a");
const QColor kNavy("#22335c");
}  // namespace

FocusRing::FocusRing(qreal scale, Node* parent) : Node(parent), scale_(scale) {
    // Qt calls paint() only while this flag is off.
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    setTouchable(false);
}

void FocusRing::surround(const QRectF& stageBox, const QRectF& stage) {
    // Has to come before rect_ changes, because boundingRect() depends on it.
    prepareGeometryChange();
    // At scale 1 the middle line lies 6.5 off the control and the stroke reaches 3.5 to each side,
    // which leaves the gap of 3.
    const qreal off = (kGap + kBand / 2 + kEdge) * scale_;
    const qreal edge = (kBand / 2 + kEdge) * scale_;
    rect_ = stageBox.adjusted(-off, -off, off, off).intersected(stage.adjusted(edge, edge, -edge, -edge));
    update();
}

QRectF FocusRing::boundingRect() const {
    const qreal pad = (kBand / 2 + kEdge + 1) * scale_;
    return rect_.adjusted(-pad, -pad, pad, pad);
}

void FocusRing::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (rect_.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    // Round like the kit's faces: pills stay pills, cards keep their soft corners.
    const qreal radius = std::min(rect_.width(), rect_.height()) / 2;
    // A box of 60 by 40 gets radius 20 and becomes a pill; one of 200 by 100 is held to 24.
    const qreal r = std::min(radius, 24 * scale_);
    QPainterPath path;
    path.addRoundedRect(rect_, r, r);
    painter->setBrush(Qt::NoBrush);
    // The wider navy stroke goes first; the yellow one covers its middle and leaves an edge on
    // both sides.
    painter->setPen(QPen(kNavy, (kBand + 2 * kEdge) * scale_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
    painter->setPen(QPen(kYellow, kBand * scale_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
}
