/*
 * Taps the buttons of the GosmerJoyStick screen and compares the characters that arrive in writes.
 * There is no knob and no repeat here: a press sends once. The plus and minus buttons of the servo
 * panel share one pair of controls among four servos, and what they send depends on servoIndex,
 * which outlives closing the panel. Without a robot, a press that would send raises a prompt
 * instead.
 */
#include "RemoteFixture.h"
#include "display/stage/Quad.h"
#include "screens/remote/GosmerJoyStick.h"

class GosmerRemoteTest : public RemoteFixture {
protected:
    // Hits the lower left corner, 4 units in from both edges, where the cover takes the tap and
    // closes the panel.
    void tapCover() { app().tap(QPointF(4, Globals::ScreenHeight - 4)); }
};

TEST_F(GosmerRemoteTest, EveryButtonSendsItsCharacterOncePerPress) {
    auto* screen = open<GosmerJoyStick>(Globals::Gosmer, true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->joyStick(), nullptr) << "no joystick on this screen";
    const struct {
        const char* button;
        const char* text;
    } cases[] = {{"forwardBtn", "f"}, {"backwardBtn", "b"}, {"leftBtn", "l"},  {"rightBtn", "i"},
                 {"stopBtn", "s"},    {"addVoice", "4"},    {"subVoice", "5"}, {"danceBtn", "2"},
                 {"singBtn", "1"},    {"avoidBtn", "3"},    {"followBtn", "6"}};
    for (const auto& c : cases) {
        writes.clear();
        tapButton(screen, c.button);
        ASSERT_EQ(writes.size(), 1u) << c.button;
        EXPECT_EQ(writes.front().text.toStdString(), c.text) << c.button;
    }
    // Two taps in a row must give two letters, so equal characters are not merged; the second of
    // waiting then shows that none are added.
    writes.clear();
    tapButton(screen, "forwardBtn");
    tapButton(screen, "forwardBtn");
    stepSeconds(1);
    EXPECT_EQ(texts(), QStringList({"f", "f"})) << "nothing repeats";
}

TEST_F(GosmerRemoteTest, TheServoPanelActsOnTheChosenServoAcrossOpenings) {
    auto* screen = open<GosmerJoyStick>(Globals::Gosmer, true);
    EXPECT_FALSE(screen->servoPanel()->isVisible());
    tapButton(screen, "servoBtn");
    ASSERT_TRUE(screen->servoPanel()->isVisible());
    EXPECT_TRUE(screen->cover()->isVisible());
    tapButton(screen, "addAngleBtn");
    tapButton(screen, "subAngleBtn");
    EXPECT_EQ(texts(), QStringList({"9", "d"})) << "servo 1 at first";

    tapButton(screen, "servo3");
    EXPECT_EQ(screen->servoIndex, 3u);
    // Choosing a servo also moves the shared buttons under it, so their x has to be read after the
    // choice.
    EXPECT_EQ(screen->button("addAngleBtn")->x(), screen->button("servo3")->x()) << "the +/- buttons line up";
    tapCover();
    EXPECT_FALSE(screen->servoPanel()->isVisible());
    EXPECT_FALSE(screen->cover()->isVisible());

    // The panel is opened again without choosing a servo: "7" and "a" belong to servo 3, picked
    // before the cover was tapped.
    writes.clear();
    tapButton(screen, "servoBtn");
    tapButton(screen, "addAngleBtn");
    tapButton(screen, "subAngleBtn");
    EXPECT_EQ(texts(), QStringList({"7", "a"}));
    const struct {
        const char* servo;
        const char* up;
        const char* down;
    } servos[] = {{"servo2", "0", "e"}, {"servo4", "8", "c"}, {"servo1", "9", "d"}};
    // Servo 1 comes last to show that the initial servo can be chosen again after others.
    for (const auto& s : servos) {
        writes.clear();
        tapButton(screen, s.servo);
        tapButton(screen, "addAngleBtn");
        tapButton(screen, "subAngleBtn");
        EXPECT_EQ(texts(), QStringList({s.up, s.down})) << s.servo;
    }
}

TEST_F(GosmerRemoteTest, WithoutARobotEveryPressPrompts) {
    auto* screen = open<GosmerJoyStick>(Globals::Gosmer, false);
    for (const char* name : {"forwardBtn", "danceBtn"}) {
        // Clears the prompt of the opening or of the previous press, so that the one found below
        // comes from this tap.
        dismissPrompt();
        tapButton(screen, name);
        EXPECT_TRUE(promptShown()) << name;
    }
    dismissPrompt();
    // Works without a robot because opening the panel is local to the screen; the prompt comes
    // with the first button that has something to send.
    tapButton(screen, "servoBtn");
    EXPECT_FALSE(promptShown()) << "opening the panel sends nothing";
    tapButton(screen, "addAngleBtn");
    EXPECT_TRUE(promptShown());
    EXPECT_TRUE(writes.empty());
}
