/*
 * Drives the Tarvik's remote screen through its knob and buttons and checks the texts it hands to
 * the link. Each test opens the scene through the fixture, which fills `writes` with a text and
 * its frame time on each write request. The knob has to be pressed before it is moved, because the
 * moves are offsets from the point stored at the press. Time passes only where a test steps the
 * frame clock, so the delays can be checked to the frame.
 */
#include "RemoteFixture.h"
#include "display/stage/MovieClip.h"
#include "screens/remote/TarvikCommands.h"
#include "screens/remote/TarvikJoyStick.h"

class TarvikRemoteTest : public RemoteFixture {};

TEST_F(TarvikRemoteTest, DraggingUpSendsForwardOnEachTickAndTheReleaseAfter120Ms) {
    auto* screen = open<TarvikJoyStick>(Globals::tarvik, true);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(promptShown());
    pressKnob(screen);
    // A full push upward in moves 30 ms apart: the knob ends on the rim.
    moveKnob(QPointF(0, -300), 10, 30);
    ASSERT_FALSE(writes.empty());
    for (const Write& w : writes) EXPECT_TRUE(w.text.startsWith(R"({"N":2,"D1":3,"D2":)")) << w.text.toStdString();
    // On the rim the level reads 10, or 9 where rounding leaves the knob just inside.
    EXPECT_TRUE(writes.back().text == R"({"N":2,"D1":3,"D2":255})" || writes.back().text == R"({"N":2,"D1":3,"D2":250})")
        << writes.back().text.toStdString();
    // Frame 9 is the lower bound because the level may read 9 or 10 here, as with the two texts
    // accepted above.
    EXPECT_GE(screen->speedIndicator()->currentFrame(), 9);

    // Emptied so that the front entry below is the release text and not a drive text.
    writes.clear();
    releaseKnob();
    const qint64 releasedAt = FrameClock::shared().now();
    EXPECT_EQ(screen->speedIndicator()->currentFrame(), 0);
    step(6);  // 96 ms
    EXPECT_TRUE(writes.empty()) << "the release waits 0.12 s";
    // Nine frames of 16 ms make 144 ms since the release, which is past the 120 ms wait.
    step(3);
    ASSERT_EQ(texts(), QStringList({TarvikCommands::release()}));
    EXPECT_GE(writes.front().at - releasedAt, 120);
    // The text may come at most one frame late: counted in 16 ms frames, the first one at or after
    // 120 ms is the eighth, at 128 ms.
    EXPECT_LT(writes.front().at - releasedAt, 120 + 16);
    stepSeconds(1);
    EXPECT_EQ(writes.size(), 1u) << "exactly one release text";
}

TEST_F(TarvikRemoteTest, ASlightPushSendsTheLowestSpeed) {
    auto* screen = open<TarvikJoyStick>(Globals::tarvik, true);
    pressKnob(screen);
    // Eight moves of half a pixel each, 240 ms in all, so ticks fall within the push while the
    // knob stays near its centre.
    moveKnob(QPointF(0, -4), 8, 30);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().text, R"({"N":2,"D1":3,"D2":115})");
    releaseKnob();
}

TEST_F(TarvikRemoteTest, AKnobHeldStillSendsNothing) {
    auto* screen = open<TarvikJoyStick>(Globals::tarvik, true);
    pressKnob(screen);
    moveKnob(QPointF(60, 0), 6, 30);
    // Counted after the last move, so whatever is sent from here on would come from holding alone.
    const size_t sent = writes.size();
    stepSeconds(2);
    EXPECT_EQ(writes.size(), sent);
    releaseKnob();
}

TEST_F(TarvikRemoteTest, ButtonsSendTheirCommands) {
    auto* screen = open<TarvikJoyStick>(Globals::tarvik, true);
    tapButton(screen, "avoidBtn");
    tapButton(screen, "trackingBtn");
    tapButton(screen, "stopBtn");
    EXPECT_EQ(texts(), QStringList({R"({"N":3,"D1":2})", R"({"N":3,"D1":1})", R"({"N":5})"}));
}

TEST_F(TarvikRemoteTest, WithoutARobotEveryTickReleaseAndButtonPromptsInsteadOfSending) {
    auto* screen = open<TarvikJoyStick>(Globals::tarvik, false);
    ASSERT_TRUE(promptShown()) << "entering without a robot asks to connect";
    dismissPrompt();
    int prompts = 0;
    pressKnob(screen);
    for (int i = 1; i <= 8; ++i) {
        // Hidden before each move, so that a prompt seen afterwards is a new one.
        Notify::getInstance().hideNotify();
        // Each call makes one move to an offset from the pressed point, not from the last one: 10
        // px up, then 20, and at last 80.
        moveKnob(QPointF(0, -10.0 * i), 1, 50);
        if (promptShown()) ++prompts;
    }
    EXPECT_GE(prompts, 3) << "the prompt comes back at every tick";
    Notify::getInstance().hideNotify();
    releaseKnob();
    EXPECT_TRUE(promptShown()) << "the release prompts at once";
    dismissPrompt();
    tapButton(screen, "stopBtn");
    EXPECT_TRUE(promptShown());
    // One second outlasts the 0.12 s release delay, so a text still waiting would show up in
    // `writes`.
    stepSeconds(1);
    EXPECT_TRUE(writes.empty()) << "nothing is queued for later";
}
