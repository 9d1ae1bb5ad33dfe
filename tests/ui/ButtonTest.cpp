/*
 * Drives buttons with simulated touches and checks the events they send and the look they show.
 * Each test adds its control through KitTest, then taps it or moves a held finger on and off it.
 * Event counts add up over a test, so later expectations build on earlier touches.
 */
#include "KitTest.h"
#include "display/ui/Button.h"
#include "display/Globals.h"

class ButtonTest : public KitTest {};

TEST_F(ButtonTest, ATapThatEndsOnTheButtonTriggersOnceAndOneThatSlidesOffDoesNot) {
    Button* b = add(Globals::getButton("UI", "OkButton"), 100, 100);
    auto triggered = record(*b, Button::TRIGGERED);
    const QPointF centre = AppDriver::centreOf(b);
    app().tap(centre);
    EXPECT_EQ(triggered->count(), 1);

    app().press(centre);
    EXPECT_TRUE(b->isDown());
    // The finger stays down here, so only the look changes until the release.
    app().move(centre + QPointF(300, 0));
    EXPECT_FALSE(b->isDown()) << "off the button it shows its up look again";
    app().release(centre + QPointF(300, 0));
    EXPECT_EQ(triggered->count(), 1);

    b->setEnabled(false);
    app().tap(centre);
    // Still the 1 from the first tap: a disabled button adds nothing.
    EXPECT_EQ(triggered->count(), 1);
}

TEST_F(ButtonTest, TheLabelSinksWithTheDownLookAndComesBack) {
    Button* b = add(Globals::getButton("UI", "OkButton"), 100, 100);
    ASSERT_NE(b->label(), nullptr);
    const qreal up = b->label()->y();
    const QPointF centre = AppDriver::centreOf(b);
    app().press(centre);
    // y grows downwards, so a larger value is a lower label.
    EXPECT_GT(b->label()->y(), up);
    app().move(centre + QPointF(300, 0));
    EXPECT_DOUBLE_EQ(b->label()->y(), up);
    app().move(centre);
    app().release(centre);
    EXPECT_DOUBLE_EQ(b->label()->y(), up);
}

TEST_F(ButtonTest, AToggleFlipsOnEachTapAndReportsTheChange) {
    Button* check = add(Globals::getButton("UI", "CheckToggle"), 100, 100);
    auto changes = record(*check, Button::CHANGE);
    ASSERT_TRUE(check->isToggle());
    app().tap(check);
    EXPECT_TRUE(check->isSelected());
    app().tap(check);
    EXPECT_FALSE(check->isSelected());
    EXPECT_EQ(changes->count(), 2);
    check->setSelected(false);  // no change, no report
    EXPECT_EQ(changes->count(), 2);
}
