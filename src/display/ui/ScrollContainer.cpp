/*
 * Everything that moves the content, be it a finger, a jump or an animation, ends in
 * applyPosition(), the one place that sets the position and reports a page change. beginScroll()
 * and endScroll() bracket the motion and keep its two events paired. A released drag goes through
 * settle(), which picks the resting place and animates there. Page count and scroll limit are
 * worked out from the visible children on each call, so they follow the content without being
 * told.
 */
#include "display/ui/ScrollContainer.h"

#include <cmath>

#include "display/stage/Touch.h"

namespace {
// How much of a drag past either end the content follows.
constexpr qreal kEdgeResistance = 0.5;
// Moves older than this say nothing about the speed at release.
constexpr qint64 kVelocityWindowMs = 100;
// A flick in free scrolling carries the content on for this many milliseconds of its speed.
constexpr qreal kThrowMs = 150;
// Content within this share of a page beyond the last page's strip makes no page of its own.
constexpr qreal kPageTolerance = 0.02;
}  // namespace

ScrollContainer::ScrollContainer(qreal viewWidth, qreal viewHeight, Node* parent)
    : Node(parent), content_(new Node(this)), viewWidth_(viewWidth), viewHeight_(viewHeight) {
    setViewSize(viewWidth, viewHeight);
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
}

void ScrollContainer::setViewSize(qreal width, qreal height) {
    viewWidth_ = width;
    viewHeight_ = height;
    const QRectF view(0, 0, width, height);
    setClipRect(view);
    setHitArea(view);
    // The position stays, but the offset that centres a page depends on the view's width.
    applyPosition(position_);
}

void ScrollContainer::setPageWidth(qreal width) {
    pageWidth_ = std::max<qreal>(0, width);
    applyPosition(position_);
}

qreal ScrollContainer::contentRight() const {
    qreal right = 0;
    for (const Node* child : content_->children())
        if (child->isVisible()) right = std::max(right, child->bounds().right());
    return right;
}

int ScrollContainer::pageCount() const {
    if (pageWidth_ <= 0) return 1;
    // With pages 300 wide, content reaching to 605 makes 2 pages, as 5 units are within the
    // tolerance; content reaching to 610 makes 3.
    return std::max(1, int(std::ceil(contentRight() / pageWidth_ - kPageTolerance)));
}

int ScrollContainer::horizontalPageIndex() const {
    if (pageWidth_ <= 0) return 0;
    // The clamp keeps the first or last page current while a drag pulls past the end.
    return std::clamp(int(std::lround(position_ / pageWidth_)), 0, pageCount() - 1);
}

qreal ScrollContainer::maxHorizontalScrollPosition() const {
    if (pageWidth_ > 0) return (pageCount() - 1) * pageWidth_;
    return std::max<qreal>(0, contentRight() - viewWidth_);
}

qreal ScrollContainer::clamped(qreal position) const {
    return std::clamp(position, qreal(0), maxHorizontalScrollPosition());
}

// A view of 1000 with pages of 600 gives 200, the width in which a neighbour shows on either side.
qreal ScrollContainer::pageOffset() const { return pageWidth_ > 0 ? (viewWidth_ - pageWidth_) / 2 : 0; }

void ScrollContainer::applyPosition(qreal position) {
    position_ = position;
    content_->setX(pageOffset() - position_);
    const int page = horizontalPageIndex();
    if (page != lastPage_) {
        // Stored before the event, so that a listener that scrolls from here does not get the same
        // page reported again.
        lastPage_ = page;
        dispatchEventWith(CHANGE, false, byUser_);
    }
}

void ScrollContainer::beginScroll() {
    if (scrolling_) return;
    scrolling_ = true;
    dispatchEventWith(SCROLL_START);
}

void ScrollContainer::endScroll() {
    if (!scrolling_) return;
    scrolling_ = false;
    dispatchEventWith(SCROLL_COMPLETE);
}

void ScrollContainer::cancelAnimation() {
    // Counts up even when no animation runs, so an end callback still to come from an earlier one
    // finds a different number and does nothing.
    ++tweenGeneration_;
    if (tween_) FrameClock::shared().cancel(tween_);
    tween_ = 0;
}

void ScrollContainer::animateTo(qreal target, double seconds) {
    cancelAnimation();
    // Already there: nothing to animate, but a drag that led here still needs its
    // "scrollComplete".
    if (std::abs(target - position_) < 0.01) {
        applyPosition(target);
        endScroll();
        return;
    }
    beginScroll();
    const quint64 generation = tweenGeneration_;
    tween_ = FrameClock::shared().tween(
        seconds, position_, target, QEasingCurve::OutQuint, [this](double v) { applyPosition(v); },
        [this, generation] {
            // A listener of the last step may have started something else meanwhile.
            if (generation != tweenGeneration_) return;
            // Cleared before the event: a listener of "scrollComplete" may start the next
            // animation, whose id must not be wiped.
            tween_ = 0;
            endScroll();
        },
        this);
}

// Takes the position as given, so callers clamp it. A jump to the current position sends no
// "scrollStart", yet still ends a scroll under way.
void ScrollContainer::jumpTo(qreal position) {
    cancelAnimation();
    pressed_ = dragging_ = false;
    byUser_ = false;
    if (position != position_) {
        beginScroll();
        applyPosition(position);
    }
    endScroll();
}

void ScrollContainer::scrollToPageIndex(int index, double seconds) {
    // Without pages the index has no meaning and the target is the left edge.
    const qreal target = pageWidth_ > 0 ? std::clamp(index, 0, pageCount() - 1) * pageWidth_ : 0;
    if (seconds <= 0) {
        jumpTo(target);
        return;
    }
    // Further moves of a finger still down are ignored from here, so they can't pull against the
    // animation.
    pressed_ = dragging_ = false;
    byUser_ = false;
    animateTo(target, seconds);
}

void ScrollContainer::setHorizontalScrollPosition(qreal position) { jumpTo(clamped(position)); }

void ScrollContainer::stopScrolling() {
    cancelAnimation();
    pressed_ = dragging_ = false;
    endScroll();
}

// Measures from the oldest sample within the window to the last one. Finger x 200 at 0 ms and 160
// at 80 ms gives 0.5 units per millisecond, positive as the content moves on to later pages.
// Samples of the same frame are skipped, since their time difference of 0 would be the divisor.
qreal ScrollContainer::releaseVelocity() const {
    if (samples_.size() < 2) return 0;
    const auto& last = samples_.last();
    const qint64 now = FrameClock::shared().now();
    if (now - last.first > kVelocityWindowMs) return 0;  // the finger rested before letting go
    for (const auto& s : samples_) {
        if (last.first - s.first > kVelocityWindowMs || s.first == last.first) continue;
        // The position runs against the finger.
        return -(last.second - s.second) / qreal(last.first - s.first);
    }
    return 0;
}

void ScrollContainer::settle(qreal velocity) {
    qreal target;
    // With pages 300 wide and the position at 330, a flick forward goes to 600, while a flick back
    // or a slow release goes to 300. The 0.001 takes a position a hair off a page as on it, so a
    // flick from there still moves one full page. Past either end the speed is ignored and the
    // content springs back.
    if (pageWidth_ > 0) {
        const qreal page = position_ / pageWidth_;
        if (position_ < 0 || position_ > maxHorizontalScrollPosition()) target = clamped(position_);
        else if (velocity > kFlickSpeed) target = (std::floor(page + 0.001) + 1) * pageWidth_;
        else if (velocity < -kFlickSpeed) target = (std::ceil(page - 0.001) - 1) * pageWidth_;
        else target = std::round(page) * pageWidth_;
    } else {
        // A release at 0.5 units per millisecond carries the content 75 units further.
        target = position_ + (std::abs(velocity) > kFlickSpeed ? velocity * kThrowMs : 0);
    }
    animateTo(clamped(target), kSettleSeconds);
}

void ScrollContainer::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    const qreal x = globalToLocal(t->global).x();
    const qint64 now = FrameClock::shared().now();
    switch (t->phase) {
    case TouchPhase::Began:
        // A finger on moving content catches it.
        if (tween_) stopScrolling();
        pressed_ = true;
        dragging_ = false;
        pressGlobalX_ = t->global.x();
        samples_ = {{now, x}};
        break;
    case TouchPhase::Moved:
        if (!pressed_) return;
        samples_ << qMakePair(now, x);
        while (samples_.size() > 8) samples_.removeFirst();
        if (!dragging_) {
            if (std::abs(t->global.x() - pressGlobalX_) < kDragThreshold) return;
            // The first units of travel only tell a drag from a tap; the content follows the rest.
            dragging_ = true;
            byUser_ = true;
            const qreal direction = t->global.x() > pressGlobalX_ ? 1 : -1;
            // Counts from where the threshold was crossed, not from the finger: pressed at 100 and
            // now at 112, the drag starts at 108 and the content moves 4 instead of jumping 12.
            dragStartX_ = globalToLocal(QPointF(pressGlobalX_ + direction * kDragThreshold, t->global.y())).x();
            dragStartPosition_ = position_;
            beginScroll();
        }
        {
            // Worked out from the drag's start, so the resistance does not add up over moves. A
            // raw -40 shows as -20, and 660 with a maximum of 600 as 630.
            qreal p = dragStartPosition_ - (x - dragStartX_);
            const qreal max = maxHorizontalScrollPosition();
            if (p < 0) p *= kEdgeResistance;
            else if (p > max) p = max + (p - max) * kEdgeResistance;
            applyPosition(p);
        }
        break;
    case TouchPhase::Ended:
        if (!pressed_) return;
        pressed_ = false;
        if (dragging_) {
            dragging_ = false;
            // The user flag stays set, so page changes while settling still count as the finger's.
            settle(releaseVelocity());
        } else if (pageWidth_ > 0 && std::abs(position_ - horizontalPageIndex() * pageWidth_) > 0.01) {
            // Caught between pages: finish the way to the nearest one.
            byUser_ = true;
            settle(0);
        }
        break;
    }
}

void ScrollContainer::dispose() {
    // Stops the animation first, so no later step moves a disposed node.
    cancelAnimation();
    Node::dispose();
}
