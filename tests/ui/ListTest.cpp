// A list of 200 × 176 units: four rows of 44 show at a time.
#include "KitTest.h"
#include "display/ui/List.h"

namespace {
constexpr qreal kX = 100, kY = 80, kRow = List::kRowHeight;

class ListTest : public KitTest {
protected:
    void fill(int rows) {
        list = add(new List(200, 4 * kRow), kX, kY);
        for (int i = 0; i < rows; ++i) list->addItem(QStringLiteral("HC-%1").arg(i), i * 10);
        changes = record(*list, List::CHANGE);
    }
    // The middle of the n-th row as it shows now (0 = the top one in view).
    static QPointF visibleRow(int n) { return {kX + 100, kY + n * kRow + kRow / 2}; }

    void dragBy(QPointF from, qreal dy) {
        app().press(from);
        for (int i = 1; i <= 8; ++i) {
            step();
            app().move(from + QPointF(0, dy * i / 8));
        }
        step(10);  // rest, so the release throws nothing
        app().release(from + QPointF(0, dy));
    }

    List* list = nullptr;
    std::shared_ptr<EventRecord> changes;
};

TEST_F(ListTest, TapSelectsAndATapOnTheSelectedRowChangesNothing) {
    fill(3);
    auto taps = record(*list, List::ITEM_TRIGGERED);
    EXPECT_EQ(list->selectedIndex(), -1);
    app().tap(list->itemNode(2));
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_EQ(list->selectedData(), QVariant(20));
    EXPECT_EQ(list->itemText(2), "HC-2");
    app().tap(list->itemNode(2));
    EXPECT_EQ(changes->count(), 1);
    app().tap(list->itemNode(0));
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_EQ(changes->count(), 2);
    EXPECT_TRUE(changes->allData(true));
    // Every tap is reported, so a panel can close on the choice that was already made.
    EXPECT_EQ(taps->data, (QList<QVariant>{2, 2, 0}));
}

TEST_F(ListTest, FingerJitterIsStillATapButASlideIsNot) {
    fill(3);
    app().press(visibleRow(1));
    app().move(visibleRow(1) + QPointF(5, 3));
    app().release(visibleRow(1) + QPointF(5, 3));
    EXPECT_EQ(list->selectedIndex(), 1);
    // Sideways past the slop (a swipe over the list) selects nothing.
    app().press(visibleRow(0));
    app().move(visibleRow(0) + QPointF(30, 0));
    app().release(visibleRow(0) + QPointF(30, 0));
    EXPECT_EQ(list->selectedIndex(), 1);
    // Ending on another row is no tap either.
    app().press(visibleRow(0));
    app().release(visibleRow(2));
    EXPECT_EQ(list->selectedIndex(), 1);
}

TEST_F(ListTest, ClearEmptiesItemsAndSelection) {
    fill(6);
    list->setSelectedIndex(1);
    dragBy(visibleRow(3), -60);
    list->clear();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(list->itemNode(0), nullptr);
    EXPECT_DOUBLE_EQ(list->scrollPosition(), 0);
    ASSERT_EQ(changes->count(), 2);
    EXPECT_EQ(changes->data.last(), QVariant(false));
    app().tap(visibleRow(0));
    EXPECT_EQ(list->selectedIndex(), -1);
    // Refilled, it starts without a selection; a tap selects the new row.
    list->addItem("QX27");
    EXPECT_EQ(list->selectedIndex(), -1);
    app().tap(visibleRow(0));
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_EQ(list->itemText(0), "QX27");
}

TEST_F(ListTest, DragScrollsALongListWithoutSelecting) {
    fill(10);
    dragBy(visibleRow(3), -100);
    EXPECT_EQ(list->selectedIndex(), -1);
    // The finger's first units only tell a drag from a tap.
    EXPECT_DOUBLE_EQ(list->scrollPosition(), 100 - List::kTapSlop);
    // Now a tap selects the row that is under the finger.
    app().tap(visibleRow(0));
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(ListTest, ScrollingStopsAtBothEnds) {
    fill(10);
    dragBy(visibleRow(0), 120);
    EXPECT_DOUBLE_EQ(list->scrollPosition(), 0);
    dragBy(visibleRow(3), -150);
    dragBy(visibleRow(3), -150);
    EXPECT_DOUBLE_EQ(list->scrollPosition(), 10 * kRow - 4 * kRow);
    EXPECT_DOUBLE_EQ(list->maxScrollPosition(), 6 * kRow);
    // Rows out of view are clipped: the last row is the lowest one showing.
    EXPECT_EQ(app().stage()->touches().hitTest(visibleRow(3))->parentNode(), list->itemNode(9));
}

TEST_F(ListTest, QuickFlickCarriesTheListOn) {
    fill(10);
    const QPointF from = visibleRow(3);
    app().press(from);
    for (int i = 1; i <= 3; ++i) {
        step();
        app().move(from - QPointF(0, 20.0 * i));
    }
    app().release(from - QPointF(0, 60));
    const qreal released = list->scrollPosition();
    stepSeconds(1);
    EXPECT_GT(list->scrollPosition(), released);
    EXPECT_LE(list->scrollPosition(), list->maxScrollPosition());
    EXPECT_EQ(list->selectedIndex(), -1);
}

TEST_F(ListTest, ShortListDoesNotScroll) {
    fill(3);
    dragBy(visibleRow(2), -100);
    EXPECT_DOUBLE_EQ(list->scrollPosition(), 0);
    EXPECT_EQ(list->selectedIndex(), -1);
}

TEST_F(ListTest, SelectionByCodeScrollsTheRowIntoView) {
    fill(10);
    list->setSelectedIndex(7);
    EXPECT_EQ(list->selectedIndex(), 7);
    EXPECT_DOUBLE_EQ(list->scrollPosition(), 8 * kRow - 4 * kRow);
    list->setSelectedIndex(1);
    EXPECT_DOUBLE_EQ(list->scrollPosition(), 1 * kRow);
    for (int outside : {-5, 10, 42}) {
        list->setSelectedIndex(1);
        list->setSelectedIndex(outside);
        EXPECT_EQ(list->selectedIndex(), -1) << outside;
    }
    EXPECT_TRUE(changes->allData(false));
}
}  // namespace
