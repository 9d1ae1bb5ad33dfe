/*
 * Drives the BanlanceJoyStick screen with knob moves, button taps and stepped time, and compares
 * the characters that arrive in writes. A knob held off centre sends its direction again and again
 * from a timer, letting go sends "s" at once, and a button sends one character per tap. Without a
 * robot the same actions raise a prompt and send nothing. writes keeps growing during a test, so
 * it is cleared before a step whose output is counted.
 */
#include "RemoteFixture.h"
#include "base/RepeatTimer.h"
#include "display/stage/MovieClip.h"
#include "screens/remote/BanlanceJoyStick.h"

class BalanceRemoteTest : public RemoteFixture {};

TEST_F(BalanceRemoteTest, AHeldKnobRepeatsItsLetterEvery300MsAndTheReleaseSendsSAtOnce) {
    auto* screen = open<BanlanceJoyStick>(Globals::balanceCar, true);
    ASSERT_NE(screen, nullptr);
    pressKnob(screen);
    // y grows downward, so a negative y pushes the knob up, which is "f".
    moveKnob(QPointF(0, -100), 1);
    const qint64 heldAt = FrameClock::shared().now();
    // Four periods of 300 ms take 1200 ms; the other 100 ms absorb the late start and the rounding
    // to frames.
    stepSeconds(1.3);
    const QList<qint64> fs = timesOf("f");
    ASSERT_GE(fs.size(), 4);
    // Equal counts mean that no other letter slipped in between the "f"s.
    EXPECT_EQ(texts().count("f"), texts().size());
    // The timer starts in the first frame after the knob left the centre.
    EXPECT_GE(fs.first() - heldAt, 300);
    EXPECT_LE(fs.first() - heldAt, 300 + 2 * 16);
    for (int i = 1; i < fs.size(); ++i) EXPECT_NEAR(double(fs[i] - fs[i - 1]), 300.0, 16.0);
    EXPECT_GT(screen->speedIndicator()->currentFrame(), 0);

    // Drops the "f"s so that the list below shows what the release itself sends.
    writes.clear();
    releaseKnob();
    EXPECT_EQ(texts(), QStringList({"s"})) << "no delay on release";
    EXPECT_FALSE(screen->timer()->running());
    EXPECT_EQ(screen->speedIndicator()->currentFrame(), 0);
    // A second is longer than three periods, so a timer left running would show up as further
    // letters.
    stepSeconds(1);
    EXPECT_EQ(texts(), QStringList({"s"}));
}

TEST_F(BalanceRemoteTest, DiagonalsSendTwoLetters) {
    auto* screen = open<BanlanceJoyStick>(Globals::balanceCar, true);
    const struct {
        QPointF push;
        // The order of the two letters is part of what is sent: "f" comes before the side letter,
        // but "b" comes after it.
        const char* text;
    } cases[] = {{{70, -70}, "fi"}, {{-70, -70}, "fl"}, {{70, 70}, "ib"}, {{-70, 70}, "lb"},
                 {{0, 100}, "b"},   {{-100, 0}, "l"},   {{100, 0}, "i"}};
    for (const auto& c : cases) {
        writes.clear();
        pressKnob(screen);
        moveKnob(c.push, 1);
        // 350 ms is past the first repeat at 300 and short of the second at 600. The release then
        // adds "s", which makes at least two writes with the direction in front.
        stepSeconds(0.35);
        releaseKnob();
        ASSERT_GE(writes.size(), 2u);
        EXPECT_EQ(writes.front().text.toStdString(), c.text);
    }
}

TEST_F(BalanceRemoteTest, ButtonsSendOneCharacter) {
    auto* screen = open<BanlanceJoyStick>(Globals::balanceCar, true);
    const struct {
        const char* button;
        const char* text;
    } cases[] = {{"avoidBtn", "2"}, {"followBtn", "1"},    {"followBtn2", "0"},  {"stayBtn", "s"},    {"upBtn", "5"},
                 {"downBtn", "4"},  {"lightModeBtn", "3"}, {"lightAddBtn", "8"}, {"lightSubBtn", "7"}};
    for (const auto& c : cases) {
        writes.clear();
        tapButton(screen, c.button);
        ASSERT_EQ(writes.size(), 1u) << c.button;
        EXPECT_EQ(writes.front().text.toStdString(), c.text) << c.button;
    }
}

TEST_F(BalanceRemoteTest, TheLightLevelMovesOnlyWithARobotAndStaysWithin0To9) {
    auto* screen = open<BanlanceJoyStick>(Globals::balanceCar, true);
    tapButton(screen, "lightSubBtn");
    EXPECT_EQ(screen->lightMode, 0) << "light - at 0 keeps 0";
    // Nine taps raise the level from 0 to 9; the last two leave it there but still send "8".
    for (int i = 0; i < 11; ++i) tapButton(screen, "lightAddBtn");
    EXPECT_EQ(screen->lightMode, 9);
    EXPECT_EQ(screen->lightIndicator()->currentFrame(), 9);
    EXPECT_EQ(texts().count("8"), 11) << "light + at 9 still sends";
    tapButton(screen, "lightSubBtn");
    EXPECT_EQ(screen->lightMode, 8);

    // The connection drops while the screen is open, so the tap must go by the state at that
    // moment and not by the one at opening.
    Globals::bleIsConnect = false;
    writes.clear();
    tapButton(screen, "lightSubBtn");
    EXPECT_TRUE(promptShown());
    EXPECT_EQ(screen->lightMode, 8) << "without a robot the level does not change";
    EXPECT_TRUE(writes.empty());
}

TEST_F(BalanceRemoteTest, WithoutARobotTheTimerKeepsRunningAndPromptsEvery300Ms) {
    auto* screen = open<BanlanceJoyStick>(Globals::balanceCar, false);
    dismissPrompt();
    pressKnob(screen);
    moveKnob(QPointF(0, -100), 1);
    int prompts = 0;
    // At 16 ms a frame, 80 frames last 1280 ms, room for four periods of 300 ms; asking for three
    // leaves slack for the start.
    for (int i = 0; i < 80; ++i) {
        step();
        if (promptShown()) {
            ++prompts;
            // Hidden at once, or a single prompt would be counted again in the following frames.
            Notify::getInstance().hideNotify();
        }
    }
    EXPECT_GE(prompts, 3);
    EXPECT_TRUE(screen->timer()->running());
    releaseKnob();
    // Holds for the release as well: its "s" is not sent without a robot.
    EXPECT_TRUE(writes.empty());
}
