/*
 * Tests what the five remote screens have in common: the right screen for each model, the prompt
 * or warning without a robot, the way back to the menu, and that a screen goes quiet when it is
 * idle or left. Tests that loop over the models open a screen, act on it and stop the app before
 * the next round, so each model starts afresh. Sends are judged by the fixture's writes, idleness
 * by the shared frame clock and the accelerometer's start count.
 */
#include "RemoteFixture.h"
#include "ScriptedCentral.h"
#include "screens/menus/FunMenu.h"
#include "display/Accelerometer.h"
#include "base/RepeatTimer.h"
#include "screens/remote/BanlanceJoyStick.h"
#include "screens/remote/GosmerJoyStick.h"
#include "screens/remote/PimloJoyStick.h"
#include "screens/remote/QuilletJoyStick.h"
#include "screens/remote/TarvikJoyStick.h"

class RemoteControlTest : public RemoteFixture {};

TEST_F(RemoteControlTest, EachModelGetsItsScreenAndTheConnectPromptWhileNothingIsConnected) {
    const struct {
        QString model;
        const char* screenClass;
    } cases[] = {{Globals::tarvik, "TarvikJoyStick"},
                 {Globals::balanceCar, "BanlanceJoyStick"},
                 {Globals::pimlo, "PimloJoyStick"},
                 {Globals::Gosmer, "GosmerJoyStick"},
                 {Globals::Quillet, "QuilletJoyStick"}};
    for (const auto& c : cases) {
        RemoteScreen* screen = open(c.model, false);
        ASSERT_NE(screen, nullptr) << c.screenClass;
        // Compares the name of the actual class, so a screen of another model or a plain base
        // class would not pass.
        EXPECT_STREQ(screen->metaObject()->className(), c.screenClass);
        EXPECT_TRUE(screen->built());
        EXPECT_EQ(screen->parentNode(), scene);
        EXPECT_TRUE(promptShown()) << c.screenClass;
        // The ordinary prompt offers a choice, so it comes with Cancel; the warning in the next
        // test does not.
        EXPECT_FALSE(Notify::getInstance().isWarning());
        EXPECT_TRUE(Notify::getInstance().cancelShown());
        // Ends this round's app, so that a prompt left open cannot satisfy the check for the next
        // model.
        app().stop();
    }
}

TEST_F(RemoteControlTest, ADeviceWithoutBleIsWarnedInsteadOfAskedToConnect) {
    // Replaced before the screen opens, so that the app builds its controller on a central that
    // reports no Bluetooth support.
    Globals::makeController = [] {
        auto* central = new ScriptedCentral;
        central->supported = false;
        return new Controller(central);
    };
    ASSERT_NE(open(Globals::Quillet, false), nullptr);
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(),
              "Bluetooth is not available, please restart the app to ensure that the Bluetooth location service is "
              "licensed, or contact us for after-sales help.");
    EXPECT_TRUE(Notify::getInstance().isWarning());
    EXPECT_FALSE(Notify::getInstance().cancelShown());
}

TEST_F(RemoteControlTest, WithARobotConnectedNoPromptComes) {
    open(Globals::tarvik, true);
    // canShow() comes first, so getInstance() is not reached when no notice can be shown.
    EXPECT_FALSE(Notify::canShow() && Notify::getInstance().isShown());
}

TEST_F(RemoteControlTest, OkOpensTheConnectionOverlayAndCancelLeavesTheScreenUsable) {
    auto* screen = open<TarvikJoyStick>(Globals::tarvik, false);
    ASSERT_TRUE(promptShown());
    app().tap(Notify::getInstance().cancelButton());
    EXPECT_FALSE(promptShown());
    // Cancel closes the prompt without starting a connection; the screen stays in use, as the tap
    // that follows shows.
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
    tapButton(screen, "avoidBtn");
    ASSERT_TRUE(promptShown()) << "each command asks again";
    app().tap(Notify::getInstance().okButton());
    EXPECT_NE(app().root()->connectionOverlay(), nullptr);
    // The refused command is dropped and not kept for later, so nothing has been written even
    // after OK.
    EXPECT_TRUE(writes.empty());
}

TEST_F(RemoteControlTest, BackGoesToTheFunctionMenu) {
    auto* screen = open<GosmerJoyStick>(Globals::Gosmer, true);
    pressBack(screen);
    // Covers the slide, after which the menu is the active scene and the old one has been removed.
    stepSeconds(0.6);
    EXPECT_NE(qobject_cast<FunMenu*>(app().activeScene()), nullptr);
    EXPECT_EQ(app().root()->oldScene(), nullptr) << "the remote scene is gone after the slide";
}

// A still remote lets the app sleep: no frame handler, no tween, no accelerometer. The screens
// that work each frame while the knob is held (Wendal, Pimlo) tick from the finger's first touch
// until it lets go; the others are paced by the touches alone (the Gosmer has no knob).
TEST_F(RemoteControlTest, AStillRemoteLetsTheAppSleepUntilAFingerTakesTheKnob) {
    // Says how a screen works while the knob is held: it has none, it sends as touch moves arrive,
    // or it does work on each frame until the release.
    enum class Knob { None, PacedByTouches, TicksWhileHeld };
    const struct {
        QString model;
        Knob knob;
    } cases[] = {{Globals::tarvik, Knob::PacedByTouches},
                 {Globals::balanceCar, Knob::TicksWhileHeld},
                 {Globals::pimlo, Knob::TicksWhileHeld},
                 {Globals::Gosmer, Knob::None},
                 {Globals::Quillet, Knob::PacedByTouches}};
    const FrameClock& clock = FrameClock::shared();
    for (const auto& c : cases) {
        const std::string what = c.model.toStdString();
        RemoteScreen* screen = open(c.model, true);
        ASSERT_NE(screen, nullptr) << what;
        stepSeconds(0.5);
        EXPECT_EQ(clock.frameHandlerCount(), 0) << what;
        EXPECT_FALSE(clock.wantsEveryFrame()) << what;
        EXPECT_EQ(Accelerometer::startedCount(), 0) << what;
        // Holds in both directions: a screen without a knob must return null here, and the others
        // must not. The part below needs a knob, so the Gosmer leaves the loop early, stopping its
        // app first.
        ASSERT_EQ(screen->joyStick() != nullptr, c.knob != Knob::None) << what;
        if (c.knob == Knob::None) {
            app().stop();
            continue;
        }

        const bool ticksWhileHeld = c.knob == Knob::TicksWhileHeld;
        pressKnob(screen);
        // Checked before the first move, as ticking starts with the touch and not with the first
        // push.
        EXPECT_EQ(screen->ticking(), ticksWhileHeld) << what << ": the touch itself";
        moveKnob(QPointF(0, -100), 10, 30);
        stepSeconds(0.5);
        EXPECT_EQ(clock.wantsEveryFrame(), ticksWhileHeld) << what << ": held";
        EXPECT_FALSE(writes.empty()) << what << " sends while held";
        releaseKnob();
        // Ticking ends with the release, but the clock is only asked after half a second, once the
        // stop due 120 ms later has had its time.
        EXPECT_FALSE(screen->ticking()) << what;
        stepSeconds(0.5);
        EXPECT_FALSE(clock.wantsEveryFrame()) << what << ": let go";
        app().stop();
    }
}

// Each screen busy with what repeats on it, then back: nothing more is written. Tilt mode runs
// its timer without a finger, so back is tapped; a held knob keeps the only finger, so there back
// comes from the screen's handler, as any other caller would send it.
TEST_F(RemoteControlTest, BackStopsEveryTimerAndFrameHandler) {
    enum class Back { Tap, Handler };
    const struct {
        QString model;
        bool tilt;
        Back back;
    } cases[] = {
        {Globals::pimlo, true, Back::Tap},         {Globals::pimlo, false, Back::Handler},
        {Globals::balanceCar, false, Back::Handler}, {Globals::tarvik, false, Back::Handler},
        {Globals::Quillet, false, Back::Handler},
    };
    for (const auto& c : cases) {
        const std::string what = c.model.toStdString() + (c.tilt ? " tilting" : " held");
        // The commands of the round before would otherwise pass for this screen's own and satisfy
        // the check that it was sending.
        writes.clear();
        RemoteScreen* screen = open(c.model, true);
        ASSERT_NE(screen, nullptr) << what;
        if (c.tilt) {
            tapButton(screen, "accelerometerBtn");
            Accelerometer::feedForTests(0, -1);
        } else {
            pressKnob(screen);
            moveKnob(QPointF(0, -40), 6, 30);
            moveKnob(QPointF(0, -100), 6, 30);
        }
        stepSeconds(0.7);
        // Without this, a screen that never sent anything would pass the silence check at the end.
        ASSERT_FALSE(writes.empty()) << what << " was sending";
        if (c.back == Back::Tap) {
            pressBack(screen);
        } else {
            Event e(Button::TRIGGERED);
            screen->backHandle(e);
            // The handler is called directly, so the moment of leaving is noted here; commands
            // after it count as a failure.
            backAt = FrameClock::shared().now();
            // The screen is still there during the slide, so late moves and the release still
            // reach the knob. They must neither restart the repetition nor send the usual stop.
            moveKnob(QPointF(0, -60), 4, 30);  // the finger goes on moving...
            releaseKnob();                     // ...and lets go
        }
        // The timer is gone and not merely stopped as soon as back is handled. This has to be read
        // before the clock is stepped, because the slide ends with the old scene removed and the
        // screen pointer must not be used after that.
        if (auto* pimlo = qobject_cast<PimloJoyStick*>(screen)) {
            EXPECT_EQ(pimlo->timer(), nullptr) << what;
        }
        if (auto* wendal = qobject_cast<BanlanceJoyStick*>(screen)) {
            EXPECT_EQ(wendal->timer(), nullptr) << what;
        }
        // Two seconds outlast the slide and some sixteen periods of 120 ms, so a timer or delayed
        // send that survived would have written by now.
        stepSeconds(2);
        EXPECT_NE(qobject_cast<FunMenu*>(app().activeScene()), nullptr) << what;
        EXPECT_TRUE(textsAfter(backAt).isEmpty()) << what << ": " << textsAfter(backAt).join(' ').toStdString();
        app().stop();
    }
}
