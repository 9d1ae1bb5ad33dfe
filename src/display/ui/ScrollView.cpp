/*
 * Turns a finger's travel into a scroll position: each move is measured from the press point and
 * from the position at that moment, clamped to the content and applied as a negative offset of the
 * content node. There is no animation, so the content rests as soon as the finger lifts. The
 * limits come from the visible children on each call.
 */
#include "display/ui/ScrollView.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "display/stage/Touch.h"

ScrollView::ScrollView(qreal viewWidth, qreal viewHeight, Node* parent)
    : Node(parent), content_(new Node(this)), viewWidth_(viewWidth), viewHeight_(viewHeight) {
    setViewSize(viewWidth, viewHeight);
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
}

void ScrollView::setViewSize(qreal width, qreal height) {
    viewWidth_ = width;
    viewHeight_ = height;
    setClipRect(QRectF(0, 0, width, height));
    setHitArea(QRectF(0, 0, width, height));
    apply();
}

void ScrollView::setContentMargins(qreal right, qreal bottom) {
    marginRight_ = right;
    marginBottom_ = bottom;
}

void ScrollView::setRoundedClip(qreal inset, qreal radius) {
    // Must come before the values change, as shape() is built from them.
    prepareGeometryChange();
    clipInset_ = inset;
    clipRadius_ = radius;
    update();
}

QPainterPath ScrollView::shape() const {
    if (clipInset_ <= 0 && clipRadius_ <= 0) return Node::shape();
    QPainterPath path;
    path.addRoundedRect(clipRect().adjusted(clipInset_, clipInset_, -clipInset_, -clipInset_), clipRadius_, clipRadius_);
    return path;
}

// Ignores the rounded clip, so a touch in a cut-off corner or in the inset still scrolls.
bool ScrollView::hitsLocal(QPointF local) const { return QRectF(0, 0, viewWidth_, viewHeight_).contains(local); }

QRectF ScrollView::contentExtent() const {
    QRectF r;
    for (const Node* c : content_->children())
        if (c->isVisible()) r = r.united(c->bounds());
    return r;
}

qreal ScrollView::maxHorizontalScrollPosition() const {
    if (!horizontal_) return 0;
    // Extent and margin are in the content's units and the view is not, hence the scale: (500 +
    // 20) at scale 0.5 reaches 260, which leaves 60 to scroll in a view of 200.
    const qreal right = (contentExtent().right() + marginRight_) * content_->scaleX();
    return std::max<qreal>(0, right - viewWidth_);
}

qreal ScrollView::maxVerticalScrollPosition() const {
    const qreal bottom = (contentExtent().bottom() + marginBottom_) * content_->scaleY();
    return std::max<qreal>(0, bottom - viewHeight_);
}

void ScrollView::setScrollPosition(qreal x, qreal y) {
    posX_ = std::clamp<qreal>(x, 0, maxHorizontalScrollPosition());
    posY_ = std::clamp<qreal>(y, 0, maxVerticalScrollPosition());
    apply();
}

void ScrollView::apply() { content_->setXY(-posX_, -posY_); }

void ScrollView::stopScrolling() {
    // The flag is cleared before the event, so a listener that stops again causes no second one.
    const bool was = scrolling_;
    scrolling_ = false;
    pressed_ = false;
    if (was) dispatchEventWith(SCROLL_COMPLETE);
}

void ScrollView::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    switch (t->phase) {
    case TouchPhase::Began:
        pressed_ = true;
        // Each touch starts unheld, so holdTouch() has an effect only when called after this.
        held_ = false;
        scrolling_ = false;
        pressGlobal_ = t->global;
        startPos_ = QPointF(posX_, posY_);
        break;
    case TouchPhase::Moved: {
        if (!pressed_ || held_) return;
        const QPointF travel = globalToLocal(t->global) - globalToLocal(pressGlobal_);
        if (!scrolling_) {
            // With horizontal scrolling off, sideways travel doesn't count: 20 across and 5 down
            // starts nothing.
            const qreal reach = horizontal_ ? std::max(std::abs(travel.x()), std::abs(travel.y())) : std::abs(travel.y());
            if (reach < kDragThreshold) return;
            scrolling_ = true;
            dispatchEventWith(SCROLL_START);
        }
        // Clamping does not shift the start, so a finger dragged 50 units past an end has to come
        // back those 50 before the content moves.
        setScrollPosition(startPos_.x() - (horizontal_ ? travel.x() : 0), startPos_.y() - travel.y());
        break;
    }
    case TouchPhase::Ended:
        pressed_ = false;
        if (scrolling_) {
            scrolling_ = false;
            dispatchEventWith(SCROLL_COMPLETE);
        }
        break;
    }
}
