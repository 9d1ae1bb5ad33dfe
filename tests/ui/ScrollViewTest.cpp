// The free-scrolling view of the canvas, the palette and the manual: a 300 x 200 view onto a
// column of rows 400 high and 500 wide. It follows the finger past the threshold only, stops
// at the content's ends, scrolls sideways only when allowed, and a child's tap stays a tap.
#include "KitTest.h"
#include "display/stage/Quad.h"
#include "display/stage/Touch.h"
#include "display/ui/ScrollView.h"

namespace {
constexpr qreal kX = 40, kY = 60;

class ScrollViewTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        view = add(new ScrollView(300, 200), kX, kY);
        for (int i = 0; i < 4; ++i) {
            auto* row = new Quad(500, 90, QColor("#3aa5ff"), view->content());
            row->setY(i * 100);
            rows << row;
        }
        rows[0]->addEventListener(Touch::EVENT, [this](Event& e) {
            if (Touch::of(e)->phase == TouchPhase::Ended) ++taps;
        });
        starts = record(*view, ScrollView::SCROLL_START);
        completes = record(*view, ScrollView::SCROLL_COMPLETE);
    }
    void drag(QPointF from, QPointF by, int steps = 5) {
        app().press(from);
        for (int i = 1; i <= steps; ++i) {
            step();
            app().move(from + by * (double(i) / steps));
        }
        app().release(from + by);
        step();
    }

    ScrollView* view = nullptr;
    QList<Quad*> rows;
    int taps = 0;
    std::shared_ptr<EventRecord> starts, completes;
};

TEST_F(ScrollViewTest, FollowsTheFingerWithinTheContentsEnds) {
    EXPECT_EQ(view->maxVerticalScrollPosition(), 390 - 200);
    EXPECT_EQ(view->maxHorizontalScrollPosition(), 500 - 300);
    const QPointF in(kX + 150, kY + 150);
    struct Case {
        QPointF by;
        QPointF position;  // after the drag, from where the last one left it
    };
    for (const Case& c : {Case{{-50, -60}, {50, 60}}, Case{{0, -500}, {50, 190}}, Case{{400, 400}, {0, 0}},
                          Case{{-1000, 0}, {200, 0}}}) {
        drag(in, c.by);
        EXPECT_EQ(QPointF(view->horizontalScrollPosition(), view->verticalScrollPosition()), c.position)
            << c.by.x() << "," << c.by.y();
        EXPECT_EQ(view->content()->pos(), -c.position);
    }
    EXPECT_EQ(starts->count(), 4);
    EXPECT_EQ(completes->count(), 4);
}

TEST_F(ScrollViewTest, BelowTheThresholdATouchIsTheChildsAndSidewaysCanBeTurnedOff) {
    drag(QPointF(kX + 20, kY + 20), QPointF(5, 5));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->verticalScrollPosition(), 0);
    EXPECT_EQ(starts->count(), 0);

    view->setHorizontalScrollEnabled(false);
    drag(QPointF(kX + 150, kY + 150), QPointF(-100, -40));
    EXPECT_EQ(view->horizontalScrollPosition(), 0);
    EXPECT_EQ(view->verticalScrollPosition(), 40);
    // a mostly sideways finger does not start it
    drag(QPointF(kX + 150, kY + 150), QPointF(-100, -6));
    EXPECT_EQ(view->verticalScrollPosition(), 40);
}

TEST_F(ScrollViewTest, StoppingEndsTheFingersScrollWhereItIs) {
    const QPointF in(kX + 150, kY + 150);
    app().press(in);
    step();
    app().move(in + QPointF(0, -30));
    EXPECT_TRUE(view->isScrolling());
    view->stopScrolling();
    EXPECT_EQ(completes->count(), 1);
    step();
    app().move(in + QPointF(0, -80));
    app().release(in + QPointF(0, -80));
    EXPECT_EQ(view->verticalScrollPosition(), 30);
}

}  // namespace
