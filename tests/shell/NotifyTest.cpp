/*
 * Exercises the one shared message dialog in a running app by showing messages, tapping its
 * buttons and reading its state back. A later showNotify() call reconfigures the same dialog, so
 * text, look, buttons and callbacks are checked across successive messages. Closing comes either
 * from a tapped button, which runs that button's callback, or from hideNotify(), which runs none.
 */
#include "AppTest.h"
#include "display/stage/Stage.h"
#include "display/ui/Button.h"
#include "display/ui/PopUpManager.h"
#include "display/Notify.h"

class NotifyTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
    }
    Notify& notify() { return Notify::getInstance(); }
};

// Messages do not queue: the second call takes over the open popup along with its OK callback, and
// the first callback is dropped without being run.
TEST_F(NotifyTest, ANewMessageReplacesTheShownOneAndOnlyItsOkRuns) {
    QStringList ran;
    notify().showNotify("Bluetooth connection failed!", true, [&] { ran << "first"; });
    notify().showNotify("Bluetooth disconnected", true, [&] { ran << "second"; });
    EXPECT_EQ(PopUpManager::count(), 1);
    EXPECT_EQ(notify().messageText(), "Bluetooth disconnected");
    app().tap(notify().okButton());
    EXPECT_FALSE(notify().isShown());
    EXPECT_EQ(ran, QStringList({"second"}));
}

TEST_F(NotifyTest, LookButtonsAndCheckFollowEachMessage) {
    notify().showNotify("Connect your device now?", false, {}, true);
    EXPECT_FALSE(notify().isWarning());
    EXPECT_TRUE(notify().cancelShown());
    EXPECT_FALSE(notify().toggleShown());
    // The position has to be saved now, because the next message moves this same button.
    const qreal okWithCancel = notify().okButton()->x();

    notify().showNotify("Bluetooth disconnected", true);
    EXPECT_TRUE(notify().isWarning());
    EXPECT_FALSE(notify().cancelShown());
    EXPECT_LT(notify().okButton()->x(), okWithCancel) << "alone, OK moves to the middle";
    EXPECT_GT(notify().okButton()->x(), notify().cancelButton()->x());
}

TEST_F(NotifyTest, CancelClosesWithoutTheOkAction) {
    int ok = 0, cancel = 0;
    notify().showNotify("Connect your device now?", false, [&] { ++ok; }, true, [&] { ++cancel; });
    app().tap(notify().cancelButton());
    EXPECT_FALSE(notify().isShown());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(cancel, 1);
}

// Three taps leave the check on, so the second message has something to reset. Both callbacks
// append to the same list, which would grow to 4 if that reset were reported.
TEST_F(NotifyTest, CheckReportsEveryChangeAndStartsUnchecked) {
    QList<bool> states;
    notify().showNotify("tip", false, {}, false, {}, true, [&](bool on) { states << on; });
    ASSERT_TRUE(notify().toggleShown());
    EXPECT_FALSE(notify().checkButton()->isSelected());
    app().tap(notify().checkButton());
    app().tap(notify().checkButton());
    app().tap(notify().checkButton());
    EXPECT_EQ(states, QList<bool>({true, false, true}));
    EXPECT_TRUE(notify().isShown()) << "the check does not close the dialog";

    notify().showNotify("again", false, {}, false, {}, true, [&](bool on) { states << on; });
    EXPECT_FALSE(notify().checkButton()->isSelected());
    EXPECT_EQ(states.size(), 3) << "resetting the check for a new message reports nothing";
}

// Only the text is kept: the empty message still turns the warning look off and brings Cancel in.
TEST_F(NotifyTest, EmptyMessageKeepsThePreviousTextWithTheNewButtons) {
    notify().showNotify("Bluetooth disconnected", true);
    notify().showNotify("", false, {}, true);
    EXPECT_EQ(notify().messageText(), "Bluetooth disconnected");
    EXPECT_TRUE(notify().cancelShown());
    EXPECT_FALSE(notify().isWarning());
}

TEST_F(NotifyTest, DialogBlocksTheSceneBelowAndHideCallsNothing) {
    int ok = 0;
    notify().showNotify("Please turn on Bluetooth", false, [&] { ++ok; });
    // A point near the stage corner, where the dimming layer rather than a button should answer
    // the hit test.
    Node* hit = app().stage()->touches().hitTest(QPointF(5, 5));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(notify().containsNode(hit)) << "the dimming layer catches touches";
    notify().hideNotify();
    EXPECT_FALSE(notify().isShown());
    EXPECT_EQ(ok, 0);
}
