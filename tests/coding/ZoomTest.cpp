// Zoom of the coding screen's canvas: the buttons step it from 50% to 200%, the keys and the
// wheel with Ctrl do the same, a drop snaps where it would at 100%, the palette keeps its size,
// and the zoom is the model's, kept in the preferences and not in the project text.
#include "EditFixture.h"

#include <QWheelEvent>

#include "base/Preferences.h"

namespace {

class ZoomTest : public EditTest {
protected:
    int zoom() const { return screen->scriptsPanel()->zoom(); }
    // Works through the buttons, starting from 100 because an earlier pass may have left another
    // zoom. At 25 a tap, 50 takes two taps out and 200 four taps in. The bound of 8 ends the loop
    // if a button does nothing, and a value off the 25 steps fails the check.
    void zoomTo(int percent) {
        tapButton("zoomResetBtn");
        for (int i = 0; i < 8 && zoom() < percent; ++i) tapButton("zoomInBtn");
        for (int i = 0; i < 8 && zoom() > percent; ++i) tapButton("zoomOutBtn");
        ASSERT_EQ(zoom(), percent);
    }
    // Stage units of a length of the canvas's own units.
    qreal shown(qreal canvasUnits) const { return canvasUnits * screen->scriptsPanel()->content()->scaleX(); }
};

TEST_F(ZoomTest, ADropSnapsWhereItWouldAtAHundredPercent) {
    struct Case {
        qreal below;  // canvas units under the point the stack would snap to
        bool snaps;
    };
    // The reach of a snap lies between 20 and 40 canvas units, and the same three answers are
    // expected at each zoom.
    const Case cases[] = {{0, true}, {20, true}, {40, false}};
    for (int percent : {50, 100, 200}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << percent << "% " << c.below);
            ASSERT_NE(openBase(), nullptr);
            zoomTo(percent);
            Block* loner = script(2);
            // below() already gives a stage point, so only the extra distance is scaled.
            const QPointF target = below(script(1)->bottomBlock()) + QPointF(0, shown(c.below));
            // Taken before the drop: after a snap the bottom block of that stack would be the
            // dropped one itself.
            Block* last = script(1)->bottomBlock();
            // Many small moves: the first one only picks the block up.
            dragBlock(BlockView::of(loner), target, 40);
            EXPECT_EQ(loner->parentBlock() == last, c.snaps);
            // The block must be in exactly one place, either attached or still listed as a script
            // of its own.
            EXPECT_EQ(screen->programObj()->scripts.contains(loner), !c.snaps);
        }
        // A reporter from the palette into a number slot.
        ASSERT_NE(openBase(), nullptr);
        zoomTo(percent);
        Block* wait = nth(script(1), 1);
        tapCategory(Specs::operatorsCategory);
        dragBlock(BlockView::of(specimen("*")), slotPoint(wait, 0), 40);
        ASSERT_TRUE(wait->args()[0].isBlock()) << percent;
        EXPECT_EQ(wait->args()[0].block->op, "*");
    }
}

TEST_F(ZoomTest, TheGreenFlagHatDroppedOnTheBinLandsInTheMiddleOfTheCanvasAtEveryZoom) {
    QList<qreal> xs;
    // 100 comes first because its result, xs[0], is what the other two are measured against.
    for (int percent : {100, 50, 200}) {
        ASSERT_NE(openBase(), nullptr);
        zoomTo(percent);
        screen->scriptsPanel()->setScrollPosition(0, 0);  // the hat in sight
        Block* hat = script(0);
        dragBlock(BlockView::of(hat), binPoint());
        ASSERT_TRUE(screen->programObj()->scripts.contains(hat)) << percent;
        BlockView* v = BlockView::of(hat);
        // Bounds are in the parent's units, so they are mapped to the scene to take in the zoom.
        // The centre is compared because the hat's width, and with it its corner, changes with the
        // zoom.
        xs << v->parentNode()->mapRectToScene(v->bounds()).center().x();
    }
    EXPECT_NEAR(xs[1], xs[0], 1);
    EXPECT_NEAR(xs[2], xs[0], 1);
}

TEST_F(ZoomTest, TheButtonsStepFromHalfToDoubleAndThePaletteKeepsItsSize) {
    ASSERT_NE(openBase(), nullptr);
    EXPECT_EQ(zoom(), 100);
    EXPECT_FALSE(enabled("zoomResetBtn"));
    tapCategory(Specs::motionCategory);
    const QRectF shownBefore = BlockView::of(specimen("stopMove"))->sceneBoundingRect();
    const qreal hatWidth = BlockView::of(script(0))->sceneBoundingRect().width();
    QList<int> seen;
    // Ends when the button goes dead at 200; the bound of 8 covers a button that never does.
    for (int i = 0; i < 8 && enabled("zoomInBtn"); ++i) {
        tapButton("zoomInBtn");
        seen << zoom();
    }
    EXPECT_EQ(seen, (QList<int>{125, 150, 175, 200}));
    // The width was measured at 100, so at 200 it must be double.
    EXPECT_NEAR(BlockView::of(script(0))->sceneBoundingRect().width(), 2 * hatWidth, 0.5);
    tapCategory(Specs::motionCategory);
    EXPECT_EQ(BlockView::of(specimen("stopMove"))->sceneBoundingRect(), shownBefore) << "the palette keeps its size";
    tapButton("zoomResetBtn");
    EXPECT_EQ(zoom(), 100);
    tapButton("zoomOutBtn");
    tapButton("zoomOutBtn");
    EXPECT_EQ(zoom(), 50);
    EXPECT_FALSE(enabled("zoomOutBtn"));
    // A tap on the disabled button must not go below 50.
    tapButton("zoomOutBtn");
    EXPECT_EQ(zoom(), 50);
    EXPECT_FALSE(screen->saveNeeded()) << "zoom is no edit";
    EXPECT_FALSE(enabled("undoBtn"));
}

TEST_F(ZoomTest, EachModelKeepsItsZoomInThePreferencesAndTheTextStaysTheSame) {
    ASSERT_NE(openBase(), nullptr);
    const QString text = programText();
    zoomTo(150);
    EXPECT_EQ(programText(), text);
    EXPECT_EQ(Preferences::codingZoom(Globals::tarvik), 150);
    tapButton("backBtn");
    // Leaves time for the change of scene before the other model is opened.
    stepSeconds(0.6);
    ASSERT_NE(open(Globals::pimlo), nullptr);
    if (Notify::getInstance().isShown()) answer(true);
    // The 150 chosen on the first model must not carry over to this one.
    EXPECT_EQ(zoom(), 100);
    zoomTo(75);
    tapButton("backBtn");
    stepSeconds(0.6);
    ASSERT_NE(open(Globals::tarvik), nullptr);
    // Nor does the 75 set in between replace the 150 kept for this model.
    EXPECT_EQ(zoom(), 150);
    EXPECT_EQ(Preferences::codingZoom(Globals::pimlo), 75);
}

TEST_F(ZoomTest, KeysAndTheWheelWithCtrlZoom) {
    // Set before the screen opens, since keys and wheel are sent to the view itself here.
    throughWindow = true;
    ASSERT_NE(openBase(), nullptr);
    QGraphicsView* view = app().stage()->view();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 125);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 75);
    // Builds a wheel event over the middle of the viewport. Qt counts 120 as one notch of an
    // ordinary wheel, so delta 240 means two steps.
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        const QPointF at(view->viewport()->width() / 2.0, view->viewport()->height() / 2.0);
        QWheelEvent e(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &e);
    };
    // Two notches lead from 75 by way of 100 to 125.
    wheel(240, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 125);
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 125) << "half a notch is not a step yet";
    // The two halves add up, 60 + 60 = 120, and make the step; the rest of the first half notch
    // must therefore be kept between events.
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(zoom(), 150);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(zoom(), 150) << "the wheel alone scrolls";
}

}  // namespace
