// The dots under the DIY pages: taps beside the selected dot step one page.
#include "KitTest.h"
#include "display/ui/PageIndicator.h"

namespace {
class PageIndicatorTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        dots = add(new PageIndicator, 200, 300);
        dots->setPageCount(5);
        dots->setSelectedIndex(2);
        changes = record(*dots, PageIndicator::CHANGE);
    }
    PageIndicator* dots = nullptr;
    std::shared_ptr<EventRecord> changes;
};

TEST_F(PageIndicatorTest, TapBesideTheSelectedDotStepsOnePage) {
    struct Case {
        int start, tapped, expected;
    } cases[] = {
        {2, 4, 3},  // right of it, however far: the next page
        {2, 0, 1},  // left of it: the previous page
        {2, 2, 2},  // on it: nothing
        {4, 4, 4},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " tap " << c.tapped);
        dots->setSelectedIndex(c.start);
        changes->data.clear();
        app().tap(dots->dot(c.tapped));
        EXPECT_EQ(dots->selectedIndex(), c.expected);
        EXPECT_EQ(changes->count(), c.start == c.expected ? 0 : 1);
        EXPECT_TRUE(changes->allData(true));
    }
    // Past the last dot, at the row's edge, still counts as right of it.
    dots->setSelectedIndex(1);
    const QRectF row = dots->bounds();
    app().tap(QPointF(row.right() + 8, row.center().y()));
    EXPECT_EQ(dots->selectedIndex(), 2);
}

TEST_F(PageIndicatorTest, ASwipeOverTheDotsSelectsNothing) {
    const QPointF from = AppDriver::centreOf(dots->dot(3));
    app().drag(from, from + QPointF(40, 0), 4);
    EXPECT_EQ(dots->selectedIndex(), 2);
    EXPECT_EQ(changes->count(), 0);
}

TEST_F(PageIndicatorTest, PageCountKeepsTheSelectionWithin) {
    dots->setSelectedIndex(4);
    dots->setPageCount(2);
    EXPECT_EQ(dots->selectedIndex(), 1);
    dots->setPageCount(0);
    EXPECT_EQ(dots->pageCount(), 1);
    EXPECT_EQ(dots->selectedIndex(), 0);
    dots->setSelectedIndex(7);
    EXPECT_EQ(dots->selectedIndex(), 0);
    EXPECT_EQ(changes->count(), 3);
    EXPECT_TRUE(changes->allData(false));
}

TEST_F(PageIndicatorTest, RowStaysCentredInItsLayoutWidth) {
    dots->setLayoutWidth(300);
    for (int pages : {1, 4, 20}) {
        dots->setPageCount(pages);
        EXPECT_NEAR(dots->bounds().center().x(), 200 + 150, 0.01) << pages;
    }
}
}  // namespace
