// The carousel: a 600-unit view snapping to pages of 200, five cards of 160 centred in their
// pages, so the current card sits in the middle and both neighbours peek in.
#include "KitTest.h"
#include "display/stage/Quad.h"
#include "display/stage/Touch.h"
#include "display/ui/ScrollContainer.h"

namespace {
constexpr qreal kViewX = 30, kViewY = 100, kViewWidth = 600, kPage = 200;
constexpr qreal kMidY = kViewY + 75;

class ScrollContainerTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        carousel = add(new ScrollContainer(kViewWidth, 150), kViewX, kViewY);
        carousel->setPageWidth(kPage);
        for (int i = 0; i < 5; ++i) {
            auto* card = new Quad(160, 120, QColor("#3aa5ff"), carousel->content());
            card->setXY(i * kPage + 20, 15);
            card->addEventListener(Touch::EVENT, [this, i](Event& e) { cardTouches[i] << Touch::of(e)->phase; });
            cards << card;
        }
        starts = record(*carousel, ScrollContainer::SCROLL_START);
        completes = record(*carousel, ScrollContainer::SCROLL_COMPLETE);
        changes = record(*carousel, ScrollContainer::CHANGE);
    }

    qreal cardCentreX(int i) const { return AppDriver::centreOf(cards[i]).x(); }

    // A finger drag of `dx` in `steps` frames; `restFrames` frames still before letting go.
    void swipe(qreal fromX, qreal dx, int steps, int restFrames) {
        app().press({fromX, kMidY});
        for (int i = 1; i <= steps; ++i) {
            step();
            app().move({fromX + dx * i / steps, kMidY});
        }
        step(restFrames);
        app().release({fromX + dx, kMidY});
    }

    ScrollContainer* carousel = nullptr;
    QList<Quad*> cards;
    QMap<int, QList<TouchPhase>> cardTouches;
    std::shared_ptr<EventRecord> starts, completes, changes;
};

TEST_F(ScrollContainerTest, CurrentCardIsCentredAndNeighboursPeekIn) {
    EXPECT_EQ(carousel->pageCount(), 5);
    EXPECT_DOUBLE_EQ(carousel->maxHorizontalScrollPosition(), 4 * kPage);
    EXPECT_DOUBLE_EQ(cardCentreX(0), kViewX + kViewWidth / 2);
    // The next card shows its first 160 units at the right, the one after is clipped away.
    EXPECT_LT(cards[1]->localToGlobal({0, 0}).x(), kViewX + kViewWidth);
    EXPECT_EQ(app().stage()->touches().hitTest({kViewX + 500, kMidY}), cards[1]);
    EXPECT_NE(app().stage()->touches().hitTest({kViewX + kViewWidth + 10, kMidY}), cards[2]);

    carousel->scrollToPageIndex(3, 0);
    EXPECT_DOUBLE_EQ(cardCentreX(3), kViewX + kViewWidth / 2);
}

TEST_F(ScrollContainerTest, ShortTravelStaysATapForTheCard) {
    for (qreal travel : {0.0, 4.0, 7.5}) {
        SCOPED_TRACE(travel);
        cardTouches.clear();
        swipe(kViewX + 300, -travel, 3, 0);
        EXPECT_EQ(cardTouches[0].first(), TouchPhase::Began);
        EXPECT_EQ(cardTouches[0].last(), TouchPhase::Ended);
        EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), 0);
        EXPECT_EQ(starts->count(), 0);
        EXPECT_FALSE(carousel->isScrolling());
    }
}

struct SwipeCase {
    const char* what;
    int startPage;
    qreal dx;
    int steps, restFrames;
    int page;
};

TEST_F(ScrollContainerTest, ReleaseSettlesOnNearestPageOrFlickedOne) {
    const SwipeCase cases[] = {
        {"slow drag past half a page", 0, -130, 8, 10, 1},
        {"slow drag short of half a page", 0, -90, 8, 10, 0},
        {"quick flick short of half a page", 0, -60, 3, 0, 1},
        {"quick flick backwards", 2, 60, 3, 0, 1},
        {"slow drag over two pages", 0, -440, 16, 10, 2},
        {"quick flick past the first page", 0, 80, 3, 0, 0},
        {"quick flick past the last page", 4, -80, 3, 0, 4},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.what);
        carousel->scrollToPageIndex(c.startPage, 0);
        starts->data.clear();
        completes->data.clear();
        changes->data.clear();

        swipe(kViewX + 300, c.dx, c.steps, c.restFrames);
        EXPECT_EQ(starts->count(), 1);
        EXPECT_EQ(completes->count(), 0) << "still settling";
        stepSeconds(ScrollContainer::kSettleSeconds + 0.05);

        EXPECT_EQ(carousel->horizontalPageIndex(), c.page);
        EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), c.page * kPage);
        EXPECT_EQ(completes->count(), 1);
        EXPECT_FALSE(carousel->isScrolling());
        // "change" follows the nearest page on the way and ends on the page reached.
        if (c.page == c.startPage) EXPECT_EQ(changes->count() % 2, 0);
        else EXPECT_GE(changes->count(), std::abs(c.page - c.startPage));
        EXPECT_TRUE(changes->allData(true));
    }
}

TEST_F(ScrollContainerTest, DragPastTheFirstPageGivesWayAndSpringsBack) {
    app().press({kViewX + 300, kMidY});
    for (int i = 1; i <= 5; ++i) {
        step();
        app().move({kViewX + 300 + 20.0 * i, kMidY});
    }
    // 100 units of finger, the first 8 taken up by the threshold, half of the rest followed.
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), -46);
    step(10);
    app().release({kViewX + 400, kMidY});
    stepSeconds(ScrollContainer::kSettleSeconds + 0.05);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), 0);
    EXPECT_EQ(changes->count(), 0);
}

TEST_F(ScrollContainerTest, JumpToPageIsImmediateAndClamped) {
    carousel->scrollToPageIndex(3, 0);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), 3 * kPage);
    EXPECT_FALSE(carousel->isScrolling());
    EXPECT_EQ(changes->count(), 1);
    EXPECT_TRUE(changes->allData(false));
    // A jump is a whole scroll of its own, so card sizes that follow the events stay right.
    EXPECT_EQ(starts->count(), 1);
    EXPECT_EQ(completes->count(), 1);

    carousel->scrollToPageIndex(99, 0);
    EXPECT_EQ(carousel->horizontalPageIndex(), 4);
    carousel->scrollToPageIndex(4, 0);  // already there
    EXPECT_EQ(starts->count(), 2);
    EXPECT_EQ(changes->count(), 2);
    carousel->scrollToPageIndex(-3, 0);
    EXPECT_EQ(carousel->horizontalPageIndex(), 0);
}

TEST_F(ScrollContainerTest, AnimatedScrollEasesOutQuintically) {
    carousel->scrollToPageIndex(4, 0.5);
    EXPECT_TRUE(carousel->isScrolling());
    EXPECT_EQ(starts->count(), 1);
    step(6, 16);  // a fifth of the way in time
    const qreal early = carousel->horizontalScrollPosition();
    // Quintic ease-out has covered 1 - 0.8^5 = 67 % of the way after 20 % of the time.
    EXPECT_GT(early, 0.6 * 4 * kPage);
    EXPECT_LT(early, 4 * kPage);
    EXPECT_EQ(completes->count(), 0);
    stepSeconds(0.5);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), 4 * kPage);
    EXPECT_EQ(completes->count(), 1);
    EXPECT_EQ(changes->count(), 4) << "one per page passed";
    EXPECT_TRUE(changes->allData(false));
}

TEST_F(ScrollContainerTest, StopScrollingHoldsThePositionWhereItIs) {
    carousel->scrollToPageIndex(4, 0.5);
    step(4);
    carousel->stopScrolling();
    const qreal held = carousel->horizontalScrollPosition();
    EXPECT_GT(held, 0);
    EXPECT_FALSE(carousel->isScrolling());
    EXPECT_EQ(completes->count(), 1);
    stepSeconds(1);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), held);
}

TEST_F(ScrollContainerTest, FingerCatchesMovingContentAndReleaseFinishesThePage) {
    carousel->scrollToPageIndex(4, 0.5);
    step(3);
    app().press({kViewX + 50, kViewY + 5});  // blank space of the view
    const qreal caught = carousel->horizontalScrollPosition();
    step(5);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), caught);
    app().release({kViewX + 50, kViewY + 5});
    stepSeconds(ScrollContainer::kSettleSeconds + 0.05);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), std::round(caught / kPage) * kPage);
    EXPECT_EQ(starts->count(), completes->count());
}

TEST_F(ScrollContainerTest, CardHandlerThatJumpsAtTheReleaseWins) {
    // The menus' rule: a touch that ends within 10 units on a neighbour card brings it to the
    // middle at once, even when the container had begun to follow the finger.
    cards[1]->addEventListener(Touch::EVENT, [this](Event& e) {
        const Touch* t = Touch::of(e);
        if (t->phase == TouchPhase::Ended) carousel->scrollToPageIndex(1, 0);
    });
    swipe(kViewX + 500, -9.5, 2, 0);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), kPage);
    stepSeconds(1);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), kPage) << "no settling fought the jump";
    EXPECT_EQ(starts->count(), 1);
    EXPECT_EQ(completes->count(), 1);
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(ScrollContainerTest, FreeScrollingFollowsTheFingerWithinTheContent) {
    carousel->setPageWidth(0);
    EXPECT_DOUBLE_EQ(carousel->maxHorizontalScrollPosition(), 4 * kPage + 180 - kViewWidth);
    swipe(kViewX + 400, -200, 10, 10);
    stepSeconds(ScrollContainer::kSettleSeconds + 0.05);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), 192);
    swipe(kViewX + 500, -450, 10, 10);
    stepSeconds(ScrollContainer::kSettleSeconds + 0.05);
    EXPECT_DOUBLE_EQ(carousel->horizontalScrollPosition(), carousel->maxHorizontalScrollPosition());
    EXPECT_EQ(carousel->horizontalPageIndex(), 0);
    EXPECT_EQ(changes->count(), 0);
}

TEST_F(ScrollContainerTest, DisposingDuringAnAnimationStopsIt) {
    carousel->scrollToPageIndex(4, 0.5);
    step(2);
    carousel->dispose();
    AppDriver::flushDeletes();
    stepSeconds(1);  // the animation must not touch the deleted container
    EXPECT_EQ(completes->count(), 0);
}
}  // namespace
