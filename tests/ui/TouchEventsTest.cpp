// Touch events on the shown view: a touch is read as a touch, its first finger drives, other
// fingers and the mouse events made from touches change nothing, and the mouse still works.
#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTouchEvent>

#include "KitTest.h"
#include "TouchScreen.h"
#include "display/Globals.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"

namespace {

class TouchEventsTest : public KitTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The Raspberry Pi's display; it fits the test platform's screen.
        startApp(QSize(800, 480), 133);
        app().showView();
        view = app().stage()->view();
        screen = std::make_unique<TouchScreen>(view);
        left = add(Globals::getButton("UI", "OkButton"), 100, 100);
        right = add(Globals::getButton("UI", "OkButton"), 400, 100);
        leftTaps = record(*left, Button::TRIGGERED);
        rightTaps = record(*right, Button::TRIGGERED);
    }
    QPointF onView(const Node* n) const { return view->mapFromScene(AppDriver::centreOf(n)); }
    // A mouse event sent straight to the viewport, as made by `source`.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseEventSource source) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier, source);
        QApplication::sendEvent(view->viewport(), &e);
    }
    void click(QPointF at, Qt::MouseEventSource source) {
        mouse(QEvent::MouseButtonPress, at, source);
        mouse(QEvent::MouseButtonRelease, at, source);
        AppDriver::flushDeletes();
    }

    QGraphicsView* view = nullptr;
    std::unique_ptr<TouchScreen> screen;
    Button* left = nullptr;
    Button* right = nullptr;
    std::shared_ptr<EventRecord> leftTaps, rightTaps;
};

TEST_F(TouchEventsTest, ATouchIsTakenAsATouchAndTheMouseEventsMadeFromItAreDropped) {
    screen->put(0, onView(left));
    EXPECT_TRUE(app().stage()->touches().isDown()) << "the touch itself reached the stage";
    EXPECT_TRUE(left->isDown());
    screen->lift(0, onView(left));
    EXPECT_EQ(leftTaps->count(), 1);

    // What a system that also sends the mouse events of a touch sends: nothing more happens.
    for (auto source : {Qt::MouseEventSynthesizedBySystem, Qt::MouseEventSynthesizedByQt}) click(onView(left), source);
    EXPECT_EQ(leftTaps->count(), 1);
    // A real mouse still clicks.
    click(onView(left), Qt::MouseEventNotSynthesized);
    EXPECT_EQ(leftTaps->count(), 2);
}

TEST_F(TouchEventsTest, OnlyTheFirstFingerDrivesWhicheverFingerLiftsFirst) {
    const struct {
        const char* what;
        bool secondLiftsFirst;
    } cases[] = {{"the first finger lifts first", false}, {"the second finger lifts first", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = leftTaps->count();
        screen->put(0, onView(left));
        screen->put(1, onView(right));
        screen->slide(1, onView(right) + QPointF(2, 1));
        EXPECT_FALSE(right->isDown());
        if (c.secondLiftsFirst) screen->lift(1, onView(right));
        screen->lift(0, onView(left));
        screen->lift(1, onView(right));
        EXPECT_EQ(leftTaps->count(), before + 1);
        EXPECT_EQ(rightTaps->count(), 0);
        EXPECT_FALSE(app().stage()->touches().isDown());
    }
    // Once every finger is up, the next touch drives again, wherever it starts.
    app().showView(screen->route());
    app().tap(AppDriver::centreOf(right));
    EXPECT_EQ(rightTaps->count(), 1);
}

TEST_F(TouchEventsTest, ATouchTheSystemCancelsIsNoTap) {
    screen->put(0, onView(left));
    ASSERT_TRUE(left->isDown());
    QTouchEvent cancel(QEvent::TouchCancel, TouchScreen::device());
    QApplication::sendEvent(view->viewport(), &cancel);
    EXPECT_FALSE(app().stage()->touches().isDown());
    EXPECT_FALSE(left->isDown());
    EXPECT_EQ(leftTaps->count(), 0);
}

TEST_F(TouchEventsTest, ATouchOnATextInputFocusesItAndTheNextTouchElsewhereStillDrives) {
    auto* field = add(new TextInput(220, 40), 100, 260);
    app().showView(screen->route());
    app().tap(AppDriver::centreOf(field));
    EXPECT_TRUE(field->hasFocus());
    app().typeKeys("Hi");
    EXPECT_EQ(field->text(), "Hi");
    app().tap(AppDriver::centreOf(left));
    EXPECT_EQ(leftTaps->count(), 1);
}

}  // namespace
