// The remote screens against the virtual robots, over the app's real link.
#include "RemoteFixture.h"
#include "screens/remote/BanlanceJoyStick.h"
#include "screens/remote/PimloJoyStick.h"
#include "screens/remote/QuilletJoyStick.h"
#include "screens/remote/QuilletThresholdDialog.h"
#include "screens/remote/TarvikJoyStick.h"
#include "link/robots/VirtualRobot.h"

class VirtualRobotRemoteTest : public RemoteFixture {
protected:
    // Starts the app, connects the model's virtual robot, then opens its remote scene.
    template <class S>
    S* openConnected(const QString& model) {
        startApp();
        scene = qobject_cast<RemoteControl*>(app().openSceneConnected(model, "RemoteControl"));
        robot = AppDriver::currentRobot();
        return scene ? qobject_cast<S*>(scene->screen()) : nullptr;
    }

    VirtualRobot* robot = nullptr;
};

TEST_F(VirtualRobotRemoteTest, DraggingTheTarvikKnobUpDrivesTheRobotForwardAndLettingGoStopsIt) {
    auto* screen = openConnected<TarvikJoyStick>(Globals::tarvik);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(promptShown()) << "a connected robot needs no prompt";
    robot->clearLog();

    pressKnob(screen);
    moveKnob(QPointF(0, -300), 12, 30);
    stepSeconds(0.3);  // the last chunks go out
    const QStringList driving = robot->received();
    ASSERT_FALSE(driving.isEmpty());
    for (const QString& m : driving) EXPECT_TRUE(m.startsWith(R"({"N":2,"D1":3,)")) << m.toStdString();
    EXPECT_TRUE(driving.back() == R"({"N":2,"D1":3,"D2":255})" || driving.back() == R"({"N":2,"D1":3,"D2":250})");

    robot->clearLog();
    releaseKnob();
    // The release text is written 0.12 s after the knob is let go: 21 characters, two chunks.
    step(7);  // 112 ms
    EXPECT_TRUE(robot->received().isEmpty());
    stepSeconds(0.3);
    EXPECT_EQ(robot->received(), QStringList({R"({"N":2,"D1":5,"D2":0})"}));
}

TEST_F(VirtualRobotRemoteTest, ThePimloHearsTheRepeatedBracketCommand) {
    auto* screen = openConnected<PimloJoyStick>(Globals::pimlo);
    ASSERT_NE(screen, nullptr);
    robot->clearLog();
    pressKnob(screen);
    moveKnob(QPointF(100, 0), 2);
    stepSeconds(0.6);
    releaseKnob();
    stepSeconds(0.5);
    const QStringList got = robot->received();
    ASSERT_GE(got.size(), 4);
    EXPECT_EQ(got.front(), "{TURNS[4][255][2]}");
    EXPECT_EQ(got.back(), "{TURNS[0][255][0]}");
}

TEST_F(VirtualRobotRemoteTest, TheWendalHearsLettersAndTheStay) {
    auto* screen = openConnected<BanlanceJoyStick>(Globals::balanceCar);
    ASSERT_NE(screen, nullptr);
    robot->clearLog();
    pressKnob(screen);
    moveKnob(QPointF(0, -100), 1);
    stepSeconds(0.7);
    releaseKnob();
    stepSeconds(0.3);
    EXPECT_EQ(robot->received(), QStringList({"f", "f", "s"}));
}

TEST_F(VirtualRobotRemoteTest, AModePressedRightAfterAThresholdJumpIsNotHeldUpBehindIt) {
    auto* screen = openConnected<QuilletJoyStick>(Globals::Quillet);
    ASSERT_NE(screen, nullptr);
    tapButton(screen, "thresholdBtn");
    Slider* slider = screen->thresholdDialog()->slider();
    robot->clearLog();
    app().tap(slider->thumbPositionFor(20));  // from 10: ten steps at once
    app().tap(QPointF(4, Globals::ScreenHeight - 4));  // the cover closes the dialog
    tapButton(screen, "avoidBtn");
    const qint64 pressed = FrameClock::shared().now();
    qint64 heard = -1;
    for (int i = 0; i < 200 && heard < 0; ++i) {
        step();
        if (robot->received().contains(R"({"N":101,"D1":2})")) heard = FrameClock::shared().now();
    }
    EXPECT_EQ(robot->received(), QStringList({R"({"N":104,"D1":"1000"})", R"({"N":101,"D1":2})"}));
    ASSERT_GE(heard, 0);
    EXPECT_LT(heard - pressed, 300) << "milliseconds from the press to the robot";
}

// A drive, then the two mode buttons tapped by turns faster than the link writes, so that
// their commands pile up on the link, then the stop button: the robot hears at most the command
// being written, then the stop, and nothing of what waited.
class RemoteStopTest : public VirtualRobotRemoteTest {
protected:
    void stopIsHeardNext(const QString& model, const QString& stop) {
        auto* screen = openConnected<RemoteScreen>(model);
        ASSERT_NE(screen, nullptr);
        robot->clearLog();
        pressKnob(screen);
        moveKnob(QPointF(0, -100), 7, 16);
        releaseKnob();
        for (int i = 0; i < 20; ++i) {
            tapButton(screen, i % 2 ? "avoidBtn" : "trackingBtn");
            step();
        }
        ASSERT_GT(Globals::bleControl->pendingChunks(), 10);
        const int heardBefore = int(robot->received().size());
        const qint64 pressed = FrameClock::shared().now();
        tapButton(screen, "stopBtn");
        qint64 heard = -1;
        for (int i = 0; i < 300 && heard < 0; ++i) {
            step();
            if (robot->received().contains(stop)) heard = FrameClock::shared().now() - pressed;
        }
        stepSeconds(1);
        const QStringList after = robot->received().mid(heardBefore);
        const qsizetype stopAt = after.indexOf(stop);
        EXPECT_GE(stopAt, 0);
        EXPECT_LE(stopAt, 1) << after.join(' ').toStdString();
        EXPECT_EQ(after.size(), stopAt + 1) << "nothing comes after the stop: " << after.join(' ').toStdString();
        ASSERT_GE(heard, 0);
        EXPECT_LE(heard, 3 * Controller::chunkSpacingMs + 32) << "milliseconds from the press to the robot";
    }
};

TEST_F(RemoteStopTest, TheTarvikStopButtonIsHeardNext) { stopIsHeardNext(Globals::tarvik, R"({"N":5})"); }

TEST_F(RemoteStopTest, TheQuilletStopButtonIsHeardNext) { stopIsHeardNext(Globals::Quillet, R"({"N":100})"); }
