/*
 * Stacks the rows in content_ and scrolls by moving that node up by scroll_ behind a clip. rows_
 * and data_ run in parallel, so both change together, and layoutRows() then places the rows anew
 * and clamps the scroll. A touch starts as a possible tap; travel past the slop turns it into a
 * drag, which may end in a throw, a tween on the frame clock that keeps scrolling. Selection goes
 * through select(), whether it comes from a tap or from code.
 */
#include "display/ui/List.h"

#include <cmath>

#include "display/stage/Quad.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/UiSkin.h"

namespace {
const QColor kText("#22335c");
const QColor kSelectedText("#ffffff");
// The row art stands on a lip at its bottom; text sits on the face above it.
constexpr qreal kLip = 5;
constexpr qreal kTextInset = 16;
// Room for the tick that the selected look draws at the right.
constexpr qreal kTickRoom = 22;
// A list taller than its view keeps this strip at its right for the scroll bar alone.
constexpr qreal kBarGutter = 10;
constexpr double kThrowSeconds = 0.6;
// Turns speed into distance: a release at 1 unit per millisecond aims 180 units further on.
constexpr qreal kThrowMs = 180;
}  // namespace

List::List(qreal width, qreal height, Node* parent)
    : Node(parent), width_(width), height_(height), givenHeight_(height), content_(new Node(this)),
      scrollBar_(new Quad(4, 20, QColor(34, 51, 92, 90), this)) {
    scrollBar_->setCornerRadius(2);
    scrollBar_->setTouchable(false);
    setSize(width, height);
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
}

// Makes a row without place or final size; the caller has to add it to rows_ and run layoutRows(),
// which also picks the look that shows.
List::Row List::makeRow(const QString& text) {
    Row r{};
    r.node = new Node(content_);
    r.up = UiSkin::s9("KitListRow", width_, rowHeight_);
    r.down = UiSkin::s9("KitListRowDown", width_, rowHeight_);
    r.selected = UiSkin::s9("KitListRowSelected", width_, rowHeight_);
    for (Scale9Image* look : {r.up, r.down, r.selected}) r.node->addChild(look);
    TextFormat f;
    f.size = fontSize_;
    f.color = kText;
    f.align = Qt::AlignLeft | Qt::AlignVCenter;
    r.label = new TextField(1, 1, text, f, r.node);
    r.label->setWordWrap(false);
    r.label->setTouchable(false);
    return r;
}

void List::addItem(const QString& text, const QVariant& data) {
    rows_ << makeRow(text);
    data_ << data;
    layoutRows();
}

void List::insertItem(int index, const QString& text, const QVariant& data) {
    index = std::clamp(index, 0, int(rows_.size()));
    rows_.insert(index, makeRow(text));
    data_.insert(index, data);
    // Indexes at or after the new row move with their items: with row 2 selected, an insert at 1
    // makes it 3 and sends no "change". An index of -1 stays, as the insert position is at least
    // 0.
    if (selected_ >= index) ++selected_;
    if (pressedRow_ >= index) ++pressedRow_;
    layoutRows();
}

void List::setItemAccessory(int index, Node* accessory) {
    if (index < 0 || index >= rows_.size()) return;
    Row& r = rows_[index];
    // Setting the same node again must stop here, or the next line would remove the very node that
    // is to be kept.
    if (r.accessory == accessory) return;
    if (r.accessory) r.accessory->removeFromParent(true);
    r.accessory = accessory;
    if (accessory) {
        accessory->setTouchable(false);
        r.node->addChild(accessory);
    }
    layoutRows();
}

Node* List::itemAccessory(int index) const { return index >= 0 && index < rows_.size() ? rows_[index].accessory : nullptr; }

void List::clear() {
    cancelThrow();
    for (const Row& r : rows_) r.node->removeFromParent(true);
    rows_.clear();
    data_.clear();
    pressedRow_ = -1;
    pressed_ = false;
    scroll_ = 0;
    layoutRows();
    // Done last, so that listeners to "change" find the list already empty.
    if (selected_ != -1) select(-1, false);
}

QString List::itemText(int index) const {
    return index >= 0 && index < rows_.size() ? rows_[index].label->text() : QString();
}

QVariant List::itemData(int index) const { return index >= 0 && index < data_.size() ? data_[index] : QVariant(); }

Node* List::itemNode(int index) const { return index >= 0 && index < rows_.size() ? rows_[index].node : nullptr; }

void List::setSize(qreal width, qreal height) {
    width_ = width;
    // Kept apart from height_, which fitHeight() may make shorter; each layout starts again from
    // the height given.
    givenHeight_ = height;
    layoutRows();
}

void List::setPeek(bool on) {
    peek_ = on;
    layoutRows();
}

bool List::scrollable() const { return rows_.size() * rowHeight_ > givenHeight_ + 0.5; }

qreal List::rowWidth() const { return scrollable() ? std::max<qreal>(1, width_ - kBarGutter) : width_; }

void List::fitHeight() {
    // Rows that do not all fit end on half a row, which tells there is more below.
    qreal h = givenHeight_;
    if (peek_ && scrollable()) {
        // With 200 given and rows of 44, (200 - 22) / 44 rounds down to 4 whole rows, and the view
        // becomes 4 * 44 + 22 = 198. A view too low for one and a half rows keeps its height.
        const qreal whole = std::floor((givenHeight_ - rowHeight_ / 2) / rowHeight_);
        if (whole >= 1) h = whole * rowHeight_ + rowHeight_ / 2;
    }
    height_ = h;
    const QRectF view(0, 0, width_, height_);
    setClipRect(view);
    setHitArea(view);
}

void List::setRowHeight(qreal height) {
    // At least 1, because fitHeight() and rowAt() divide by it.
    rowHeight_ = std::max<qreal>(1, height);
    layoutRows();
}

void List::setFontSize(qreal size) {
    fontSize_ = size;
    for (const Row& r : rows_) {
        TextFormat f = r.label->format();
        f.size = size;
        r.label->setFormat(f);
    }
}

void List::layoutRows() {
    fitHeight();
    const qreal w = rowWidth();
    for (int i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        r.node->setXY(0, i * rowHeight_);
        for (Scale9Image* look : {r.up, r.down, r.selected}) look->setSize(w, rowHeight_);
        r.label->setXY(kTextInset, 0);
        // In a row 300 wide the text gets 300 - 32 - 22 = 246. An accessory 30 wide ends at 262
        // and starts at 232, and the text, now 210 wide from 16, stops 6 before it.
        qreal room = w - 2 * kTextInset - kTickRoom;
        if (r.accessory) {
            // Its extent in its own place, wherever an earlier layout put it.
            const QRectF b = r.accessory->bounds().translated(-r.accessory->x(), -r.accessory->y());
            const qreal right = w - kTextInset - kTickRoom;
            r.accessory->setXY(right - b.width() - b.x(), (rowHeight_ - kLip - b.height()) / 2 - b.y());
            room -= b.width() + 6;
        }
        r.label->setSize(std::max<qreal>(1, room), std::max<qreal>(1, rowHeight_ - kLip));
        refreshRow(i);
    }
    // Clamps again, since fewer or lower rows or a taller view can leave the old position past the
    // end.
    applyScroll(scroll_);
}

void List::refreshRow(int index) {
    if (index < 0 || index >= rows_.size()) return;
    const Row& r = rows_[index];
    const bool selected = index == selected_;
    // The pressed look shows only while the touch can still become a tap, and gives way to the
    // selected look.
    const bool down = !selected && pressed_ && !moved_ && index == pressedRow_;
    r.selected->setVisible(selected);
    r.down->setVisible(down);
    r.up->setVisible(!selected && !down);
    r.label->setColor(selected ? kSelectedText : kText);
}

qreal List::maxScrollPosition() const { return std::max<qreal>(0, rows_.size() * rowHeight_ - height_); }

void List::applyScroll(qreal position) {
    scroll_ = std::clamp(position, qreal(0), maxScrollPosition());
    content_->setY(-scroll_);
    const qreal contentHeight = rows_.size() * rowHeight_;
    const bool scrollable = contentHeight > height_ + 0.5;
    scrollBar_->setVisible(scrollable);
    if (!scrollable) return;
    // The bar takes the share of the view that the view takes of the rows: 200 high over 440 of
    // rows gives about 91, and never less than 20.
    const qreal barHeight = std::max<qreal>(20, height_ * height_ / contentHeight);
    scrollBar_->setSize(4, barHeight);
    const qreal max = maxScrollPosition();
    // Centres the 4 wide bar in its gutter and spreads the scroll range over the travel left, with
    // 3 free at both ends.
    scrollBar_->setXY(width_ - (kBarGutter + 4) / 2, 3 + (height_ - 6 - barHeight) * (max > 0 ? scroll_ / max : 0));
}

// For moves from outside the throw. The throw's own steps call applyScroll() instead, as they
// would otherwise cancel themselves.
void List::setScrollPosition(qreal position) {
    cancelThrow();
    applyScroll(position);
}

void List::cancelThrow() {
    if (throw_) FrameClock::shared().cancel(throw_);
    throw_ = 0;
}

void List::select(int index, bool byUser) {
    if (index == selected_) return;
    const int old = selected_;
    // Set before the two refreshes, which compare against it; -1 is harmless there. The event goes
    // out last, when the rows already show the new state.
    selected_ = index;
    refreshRow(old);
    refreshRow(index);
    dispatchEventWith(CHANGE, false, byUser);
}

void List::setSelectedIndex(int index) {
    if (index < 0 || index >= rows_.size()) index = -1;
    scrollToItem(index);
    select(index, false);
}

void List::scrollToItem(int index) {
    if (index < 0 || index >= rows_.size()) return;
    const qreal top = index * rowHeight_;
    // Moves no further than needed: in a view 200 high at scroll 0, row 5 of height 44 ends at
    // 264, so the list goes to 64.
    if (top < scroll_) setScrollPosition(top);
    else if (top + rowHeight_ > scroll_ + height_) setScrollPosition(top + rowHeight_ - height_);
}

void List::triggerItem(int index) {
    if (index < 0 || index >= rows_.size()) return;
    scrollToItem(index);
    select(index, true);
    dispatchEventWith(ITEM_TRIGGERED, false, index);
}

int List::rowAt(QPointF global) const {
    const QPointF local = globalToLocal(global);
    // Rows reach beyond the clip, so a point outside the view must not find one. Inside, y 30 at
    // scroll 64 gives 94 / 44, which is row 2; below the last row it is -1.
    if (!QRectF(0, 0, width_, height_).contains(local)) return -1;
    const int index = int(std::floor((local.y() + scroll_) / rowHeight_));
    return index >= 0 && index < rows_.size() ? index : -1;
}

void List::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    const qreal y = globalToLocal(t->global).y();
    const qint64 now = FrameClock::shared().now();
    switch (t->phase) {
    case TouchPhase::Began:
        cancelThrow();
        pressed_ = true;
        moved_ = false;
        velocity_ = 0;
        downGlobal_ = t->global;
        pressedRow_ = rowAt(t->global);
        refreshRow(pressedRow_);
        break;
    case TouchPhase::Moved: {
        if (!pressed_) return;
        if (!moved_) {
            const QPointF d = t->global - downGlobal_;
            // Sideways travel counts too, so a finger sliding across a row also stops being a tap.
            if (std::abs(d.x()) < kTapSlop && std::abs(d.y()) < kTapSlop) return;
            moved_ = true;  // no longer a tap
            refreshRow(pressedRow_);
            // The slop only tells a drag from a tap; the list follows the rest of the travel.
            const qreal taken = std::clamp(d.y(), -kTapSlop, kTapSlop);
            // A finger down at 100 whose first report is at 120 starts the drag at 108, so the
            // list moves by 12 and not by 20.
            dragStartY_ = globalToLocal(QPointF(t->global.x(), downGlobal_.y() + taken)).y();
            dragStartScroll_ = scroll_;
            lastMoveTime_ = now;
        }
        const qreal before = scroll_;
        applyScroll(dragStartScroll_ - (y - dragStartY_));
        // Several moves can carry the same clock time; skipping those avoids a division by zero.
        if (now > lastMoveTime_) {
            velocity_ = (scroll_ - before) / qreal(now - lastMoveTime_);
            lastMoveTime_ = now;
        }
        break;
    }
    case TouchPhase::Ended: {
        if (!pressed_) return;
        // The touch is put away before events go out, since a listener may change or clear the
        // list.
        pressed_ = false;
        const int row = pressedRow_;
        pressedRow_ = -1;
        refreshRow(row);
        if (!moved_) {
            if (row >= 0 && rowAt(t->global) == row) {
                select(row, true);
                // A listener to "change" may have disposed of the list.
                if (!disposed()) dispatchEventWith(ITEM_TRIGGERED, false, row);
            }
            return;
        }
        // A quick drag carries the list on a little.
        if (FrameClock::shared().now() - lastMoveTime_ > 100 || std::abs(velocity_) < 0.2) return;
        // Clamped here, so that the tween slows down towards the real end of the list instead of
        // running on past it.
        const qreal target = std::clamp(scroll_ + velocity_ * kThrowMs, qreal(0), maxScrollPosition());
        throw_ = FrameClock::shared().tween(
            kThrowSeconds, scroll_, target, QEasingCurve::OutQuint, [this](double v) { applyScroll(v); },
            [this] { throw_ = 0; }, this);
        break;
    }
    }
}

void List::dispose() {
    cancelThrow();
    Node::dispose();
}
