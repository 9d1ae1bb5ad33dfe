/*
 * Throws all dots away and builds them anew when the page count, the selection or the layout width
 * changes, so the row can't drift from that state. Calls from code and taps meet in select(),
 * which redraws first and then sends the change. The dots take no touches themselves; the row
 * does, through a hit area measured along with them.
 */
#include "display/ui/PageIndicator.h"

#include "display/stage/Image.h"
#include "display/stage/Touch.h"
#include "display/ui/UiSkin.h"

namespace {
// Taps this far around the row still count.
constexpr qreal kTouchSlack = 14;
}  // namespace

PageIndicator::PageIndicator(Node* parent) : Node(parent) {
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
    layoutDots();
}

void PageIndicator::setPageCount(int count) {
    count = std::max(1, count);
    if (count == count_) return;
    count_ = count;
    layoutDots();
    // The selection may lie past the new end, and then the row was just drawn without a selected
    // dot. Going from 5 pages at index 4 to 3 pages selects 2, which draws it again.
    if (selected_ >= count_) select(count_ - 1, false);
}

void PageIndicator::setSelectedIndex(int index) { select(std::clamp(index, 0, count_ - 1), false); }

void PageIndicator::setLayoutWidth(qreal width) {
    layoutWidth_ = std::max<qreal>(0, width);
    layoutDots();
}

Node* PageIndicator::dot(int index) const { return index >= 0 && index < dots_.size() ? dots_[index] : nullptr; }

// Expects an index in range. A tap beyond the first or last page arrives as the current index and
// ends here without an event.
void PageIndicator::select(int index, bool byUser) {
    if (index == selected_) return;
    selected_ = index;
    layoutDots();
    dispatchEventWith(CHANGE, false, byUser);
}

void PageIndicator::layoutDots() {
    for (Image* d : dots_) d->removeFromParent(true);
    dots_.clear();
    qreal height = 0;
    for (int i = 0; i < count_; ++i) {
        Image* d = UiSkin::image(i == selected_ ? QStringLiteral("KitPageDotSelected") : QStringLiteral("KitPageDot"));
        d->setTouchable(false);
        addChild(d);
        dots_ << d;
        height = std::max(height, d->boundingRect().height());
    }
    qreal total = 0;
    for (Image* d : dots_) total += d->boundingRect().width();
    total += kGap * (count_ - 1);
    // Dots 10, 20 and 10 wide with two gaps of 8 make 56; in a layout width of 200 the row starts
    // at 72.
    qreal x = layoutWidth_ > 0 ? (layoutWidth_ - total) / 2 : 0;
    const qreal left = x;
    for (Image* d : dots_) {
        const QSizeF s = d->boundingRect().size();
        d->setXY(x, (height - s.height()) / 2);
        x += s.width() + kGap;
    }
    setHitArea(QRectF(left - kTouchSlack, -kTouchSlack, total + 2 * kTouchSlack, height + 2 * kTouchSlack));
}

void PageIndicator::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    if (t->phase == TouchPhase::Began) downGlobal_ = t->global;
    if (t->phase != TouchPhase::Ended) return;
    const QPointF travel = t->global - downGlobal_;
    if (std::abs(travel.x()) >= kTapSlop || std::abs(travel.y()) >= kTapSlop) return;
    const QRectF selectedDot = dots_[selected_]->bounds();
    const qreal x = globalToLocal(t->global).x();
    if (x > selectedDot.right()) select(std::min(selected_ + 1, count_ - 1), true);
    else if (x < selectedDot.left()) select(std::max(selected_ - 1, 0), true);
}
