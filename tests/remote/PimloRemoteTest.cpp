/*
 * Drives the Pimlo remote screen with simulated touches, button taps and fed accelerometer
 * readings, then compares the commands recorded in the fixture's writes with the expected bracket
 * texts. A held knob direction becomes a TURNS command repeated every 120 ms, whose last field is
 * 2 when a finger steers and 1 when tilt does. Timers fire only as a test steps the clock, so each
 * action is followed by enough steps for the sends it should cause. Opening without a robot raises
 * a prompt, which has to be dismissed before a later one can be told apart from it.
 */
#include "RemoteFixture.h"
#include "display/Accelerometer.h"
#include "base/PreferenceStore.h"
#include "base/RepeatTimer.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Quad.h"
#include "display/ui/Slider.h"
#include "screens/remote/PimloJoyStick.h"

class PimloRemoteTest : public RemoteFixture {
protected:
    // Differences between neighbours, so n times give n - 1 gaps: 0, 120, 240 become 120, 120. An
    // empty or single-entry list gives no gaps, and a loop over the result then checks nothing, so
    // callers assert the number of times first.
    static QList<qint64> gaps(const QList<qint64>& times) {
        QList<qint64> out;
        for (int i = 1; i < times.size(); ++i) out << times[i] - times[i - 1];
        return out;
    }
};

namespace {
const QString kUpJoystick = QStringLiteral("{TURNS[1][255][2]}");
const QString kUpTilt = QStringLiteral("{TURNS[1][255][1]}");
const QString kStop = QStringLiteral("{TURNS[0][255][0]}");
const QString kTiltOff = QStringLiteral("{TURN[0][255]}");
}  // namespace

TEST_F(PimloRemoteTest, AHeldDirectionRepeatsEvery120MsAndTheReleaseStops) {
    auto* screen = open<PimloJoyStick>(Globals::pimlo, true);
    ASSERT_NE(screen, nullptr);
    pressKnob(screen);
    moveKnob(QPointF(0, -120), 3);
    stepSeconds(1);
    const QList<qint64> ups = timesOf(kUpJoystick);
    // One second holds eight periods of 120 ms; seven leaves room for the start of the hold. The
    // tolerance of 16 ms below is about one frame, because a timer can only fire on a step of the
    // clock.
    ASSERT_GE(ups.size(), 7);
    for (qint64 g : gaps(ups)) EXPECT_NEAR(double(g), 120.0, 16.0);
    EXPECT_EQ(texts().count(kUpJoystick), texts().size()) << "nothing else while held";

    // Drops the commands sent while held, so that what is left after the release can be compared
    // as a complete list.
    writes.clear();
    releaseKnob();
    const qint64 releasedAt = FrameClock::shared().now();
    // The repetition ends with the release itself, while the stop command still comes 120 ms
    // later; the stop therefore does not depend on this timer running.
    EXPECT_FALSE(screen->timer()->running());
    stepSeconds(1);
    ASSERT_EQ(texts(), QStringList({kStop})) << "one stop and no more drive commands";
    // The delay is at least 120 ms and is overrun by less than one 16 ms frame. Reading front()
    // relies on the assertion above, which leaves the test unless exactly one command was written.
    EXPECT_GE(writes.front().at - releasedAt, 120);
    EXPECT_LT(writes.front().at - releasedAt, 136);
}

TEST_F(PimloRemoteTest, EachDirectionOfTheKnob) {
    auto* screen = open<PimloJoyStick>(Globals::pimlo, true);
    const struct {
        // Screen coordinates grow downwards, so a negative y is a push up and gives code 1; down
        // is 2, left 3 and right 4.
        QPointF push;
        const char* text;
    } cases[] = {{{0, -100}, "{TURNS[1][255][2]}"},
                 {{0, 100}, "{TURNS[2][255][2]}"},
                 {{-100, 0}, "{TURNS[3][255][2]}"},
                 {{100, 0}, "{TURNS[4][255][2]}"}};
    for (const auto& c : cases) {
        writes.clear();
        pressKnob(screen);
        moveKnob(c.push, 2);
        // Long enough for two periods of 120 ms, so a command has gone out before the release.
        stepSeconds(0.3);
        releaseKnob();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front().text.toStdString(), c.text);
        // Lets the delayed stop of this release go out before the next round clears writes;
        // otherwise it could land in front of the next direction's command.
        stepSeconds(0.3);
    }
}

TEST_F(PimloRemoteTest, WithoutARobotTheHeldKnobPromptsAgainAndAgain) {
    auto* screen = open<PimloJoyStick>(Globals::pimlo, false);
    dismissPrompt();
    pressKnob(screen);
    moveKnob(QPointF(0, -100), 2);
    int prompts = 0;
    for (int i = 0; i < 40; ++i) {
        step();
        if (promptShown()) {
            ++prompts;
            // Hidden at once, so that the next prompt counts as a new one and not as the same one
            // still showing.
            Notify::getInstance().hideNotify();
        }
    }
    // Forty steps of about 16 ms are some 640 ms, room for five periods; four allows for where the
    // first one falls.
    EXPECT_GE(prompts, 4) << "every 120 ms while the knob is held";
    releaseKnob();
    // The loop hid the last prompt it saw, so this one comes from the release, which asks for a
    // robot just as a held direction does.
    EXPECT_TRUE(promptShown());
    EXPECT_TRUE(writes.empty());
}

TEST_F(PimloRemoteTest, TiltSteersTheKnobAndItsThreeUncheckedSendsGoOutWithoutARobot) {
    auto* screen = open<PimloJoyStick>(Globals::pimlo, false);
    dismissPrompt();
    tapButton(screen, "accelerometerBtn");
    ASSERT_TRUE(screen->AccelerometerMode);
    EXPECT_FALSE(screen->joyStick()->stick()->touchable()) << "only the tilt moves the knob";
    // Level phone, knob in the dead zone: the stop goes out even with no robot.
    stepSeconds(0.5);
    // Half a second holds four periods of 120 ms, and three are required. Unlike a direction, the
    // stop neither needs a robot nor raises the prompt.
    EXPECT_GE(timesOf(kStop).size(), 3);
    EXPECT_FALSE(promptShown());

    // With a robot, tilting forward carries the knob up to the rim; levelling keeps it there.
    Globals::bleIsConnect = true;
    writes.clear();
    Accelerometer::feedForTests(0, -1);
    stepSeconds(0.5);
    // A level reading adds no movement instead of pulling the knob back, so a reading acts as a
    // push on the knob and not as its position. The rim, at distance radius, is where the pushing
    // ends.
    Accelerometer::feedForTests(0, 0);
    stepSeconds(0.5);
    EXPECT_NEAR(screen->joyStick()->getDisTance(), screen->joyStick()->radius(), 1e-6);
    EXPECT_EQ(writes.back().text, kUpTilt);
    EXPECT_GE(timesOf(kUpTilt).size(), 5);
    EXPECT_EQ(screen->speedIndicator()->currentFrame(), 0) << "tilt does not move the speed indicator";

    // Switching the mode off sends one stop, centres the knob and ends the repetition.
    Globals::bleIsConnect = false;
    writes.clear();
    tapButton(screen, "accelerometerBtn");
    // A repetition still running would add about eight commands in this second, and the exact list
    // below would fail.
    stepSeconds(1);
    EXPECT_EQ(texts(), QStringList({kTiltOff}));
    EXPECT_EQ(screen->joyStick()->getDisTance(), 0);
    EXPECT_TRUE(screen->joyStick()->stick()->touchable());
    EXPECT_FALSE(promptShown());
}

TEST_F(PimloRemoteTest, OnlyTiltModeRunsTheAccelerometerAndTicks) {
    auto* screen = open<PimloJoyStick>(Globals::pimlo, true);
    // Opening the screen alone must start neither the sensor nor the per-frame work, since both
    // would keep the app awake.
    EXPECT_EQ(Accelerometer::startedCount(), 0);
    EXPECT_FALSE(screen->ticking());

    tapButton(screen, "accelerometerBtn");
    EXPECT_EQ(Accelerometer::startedCount(), 1);
    EXPECT_TRUE(screen->ticking());
    Accelerometer::feedForTests(0, -1);
    stepSeconds(0.5);
    EXPECT_NEAR(screen->joyStick()->getDisTance(), screen->joyStick()->radius(), 1e-6);

    tapButton(screen, "accelerometerBtn");
    EXPECT_EQ(Accelerometer::startedCount(), 0);
    EXPECT_FALSE(screen->ticking());
    stepSeconds(0.5);
    // Asked of the shared clock and not of the screen, so a leftover tween or other frame user
    // would show up too.
    EXPECT_FALSE(FrameClock::shared().wantsEveryFrame());

    // On again, the last reading of the time before does not steer: level until the sensor speaks.
    writes.clear();
    tapButton(screen, "accelerometerBtn");
    stepSeconds(0.5);
    // The last reading fed was (0, -1), which earlier carried the knob to the rim. Had it survived
    // the switch, the knob would have left the centre here.
    EXPECT_EQ(screen->joyStick()->getDisTance(), 0);
    EXPECT_EQ(timesOf(kUpTilt).size(), 0);
    // Leaves the mode off, so the sensor count goes back to the zero this test began with.
    tapButton(screen, "accelerometerBtn");
}

TEST_F(PimloRemoteTest, TiltWithoutARobotStopsTheTimerUntilTheModeIsSwitchedAgain) {
    auto* screen = open<PimloJoyStick>(Globals::pimlo, false);
    dismissPrompt();
    tapButton(screen, "accelerometerBtn");
    Accelerometer::feedForTests(1, 0);  // knob to the left
    stepSeconds(0.5);
    EXPECT_TRUE(promptShown());
    // A finger held on the knob prompts again and again, but in tilt mode the first refused
    // direction stops the timer. No finger is there to let go, so the prompt would otherwise keep
    // coming back.
    EXPECT_FALSE(screen->timer()->running());
    Notify::getInstance().hideNotify();
    stepSeconds(1);
    EXPECT_FALSE(promptShown()) << "no more ticks in tilt mode";
}

TEST_F(PimloRemoteTest, TiltSteersByTheScreensAxesOnEitherLandscapeSide) {
    // Readings come along the device's natural axes (x to its right, y to its top, in g, the
    // reaction to gravity): a side sinking reads negative along the axis pointing to it.
    const struct {
        const char* what;
        Qt::ScreenOrientation native, current;
        // In the first row the phone's top points to the screen's left and its right side to the
        // screen's top. Sinking the screen's top sinks the side x points to, giving (-1, 0);
        // sinking the screen's right sinks the phone's bottom, opposite to y, giving (0, 1).
        QPointF forward, right;  // the readings with the screen's top or right side sunk
    } cases[] = {
        {"phone, its top at the screen's left", Qt::PortraitOrientation, Qt::LandscapeOrientation, {-1, 0}, {0, 1}},
        {"phone, its top at the screen's right", Qt::PortraitOrientation, Qt::InvertedLandscapeOrientation, {1, 0},
         {0, -1}},
        {"tablet upright", Qt::LandscapeOrientation, Qt::LandscapeOrientation, {0, -1}, {-1, 0}},
        {"tablet upside down", Qt::LandscapeOrientation, Qt::InvertedLandscapeOrientation, {0, 1}, {1, 0}},
    };
    auto* screen = open<PimloJoyStick>(Globals::pimlo, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Accelerometer::setOrientationForTests(c.native, c.current);
        for (const auto& [reading, sent] : {std::pair{c.forward, QStringLiteral("{TURNS[1][255][1]}")},
                                            std::pair{c.right, QStringLiteral("{TURNS[4][255][1]}")}}) {
            // Switched on afresh for each reading, because the knob stays at the rim once tilted
            // and would start the second direction from there.
            tapButton(screen, "accelerometerBtn");  // on, knob centred
            ASSERT_TRUE(screen->AccelerometerMode);
            Accelerometer::feedForTests(reading.x(), reading.y());
            stepSeconds(0.5);
            ASSERT_FALSE(writes.empty());
            // The last command counts, since stops may precede it while the knob is still in the
            // dead zone and writes is not cleared between rounds.
            EXPECT_EQ(writes.back().text, sent);
            Accelerometer::feedForTests(0, 0);
            tapButton(screen, "accelerometerBtn");  // off again
        }
    }
}

TEST_F(PimloRemoteTest, ButtonsSendTheirBracketCommands) {
    auto* screen = open<PimloJoyStick>(Globals::pimlo, true);
    const struct {
        const char* button;
        const char* text;
    } cases[] = {{"avoidBtn", "{KEY[2]}"},          {"trackingBtn", "{KEY[1]}"}, {"followBtn", "{KEY[3]}"},
                 {"exploreBtn", "{KEY[4]}"},        {"hornBtn", "{BEEPS[661][0.25]}"},
                 {"stopBtn", "{CLEAR[0]}"}};
    for (const auto& c : cases) {
        writes.clear();
        tapButton(screen, c.button);
        // Exactly one command per tap; the check also guards front() against an empty list. The
        // stop button sends CLEAR, not the TURNS stop of a released knob.
        ASSERT_EQ(writes.size(), 1u) << c.button;
        EXPECT_EQ(writes.front().text.toStdString(), c.text);
    }
}

TEST_F(PimloRemoteTest, TheThresholdIsStoredAndSentOnEveryCloseEvenWithoutARobot) {
    auto* screen = open<PimloJoyStick>(Globals::pimlo, false);
    dismissPrompt();
    // The default is written to the store by opening the screen, before anything is touched. The
    // slider counts steps of 50, so 150 stands at 3.
    EXPECT_EQ(PreferenceStore::open("BrivelToolPimlo").value("threshold").toString(), "150") << "first run";
    EXPECT_EQ(screen->thresholdText(), "150");
    EXPECT_EQ(screen->slider()->value(), 3);
    EXPECT_FALSE(screen->sliderPanel()->isVisible());

    tapButton(screen, "thresholdBtn");
    ASSERT_TRUE(screen->sliderPanel()->isVisible());
    ASSERT_TRUE(screen->cover()->isVisible());
    // Step 20 is 20 * 50 = 1000. Moving the slider sends nothing by itself: after the close below,
    // the list holds a single command.
    screen->slider()->setValue(20);
    app().tap(QPointF(4, Globals::ScreenHeight - 4));  // the cover, away from the panel
    EXPECT_FALSE(screen->sliderPanel()->isVisible());
    EXPECT_FALSE(screen->cover()->touchable());
    EXPECT_EQ(screen->thresholdText(), "1000");
    EXPECT_EQ(PreferenceStore::open("BrivelToolPimlo").value("threshold").toString(), "1000");
    EXPECT_EQ(texts(), QStringList({"{Tvalue[1000]}"}));
    EXPECT_FALSE(promptShown());

    // Closing again without a change sends again.
    tapButton(screen, "thresholdBtn");
    app().tap(QPointF(4, Globals::ScreenHeight - 4));
    EXPECT_EQ(texts(), QStringList({"{Tvalue[1000]}", "{Tvalue[1000]}"}));
}

TEST_F(PimloRemoteTest, AStoredThresholdIsShownOnTheNextVisit) {
    // Stored before the screen opens, as the screen takes its starting value from there; 400 / 50
    // puts the slider at 8.
    PreferenceStore::open("BrivelToolPimlo").write("threshold", "400");
    auto* screen = open<PimloJoyStick>(Globals::pimlo, true);
    EXPECT_EQ(screen->thresholdText(), "400");
    EXPECT_EQ(screen->slider()->value(), 8);
}
