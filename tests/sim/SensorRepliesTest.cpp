// The virtual robots answer their block commands from what they find in their world, and a
// timed command only when its time is up.
#include "RobotFixture.h"

namespace {
// One question to a robot: where it stands, what it is asked and the exact reply expected.
struct Reading {
    World::Pose pose;
    QString message;
    QString reply;
};
}  // namespace

class SensorRepliesTest : public RobotTest {
protected:
    // Puts the robot at `pose`, asks, and gives back the replies that came.
    QStringList ask(VirtualRobot* robot, const World::Pose& pose, const QString& message) {
        // The pose is stamped with the frame clock's time, the same clock that the steps in send()
        // move on.
        robot->state().place(pose.x, pose.y, pose.heading, FrameClock::shared().now());
        replies.clear();
        send(message);
        return replies;
    }
    // Writes a message and steps until the robot has all of it.
    void deliver(VirtualRobot* robot, const QString& message) {
        // Clears the robot's log, so that a non-empty one means this message and not an earlier
        // one.
        robot->clearLog();
        replies.clear();
        link->writeCharacteristic(message);
        // Stops at the frame in which the message is complete. Tests of timed commands can then
        // count from its arrival, where send() would already have used up half a second.
        for (int i = 0; i < 200 && robot->received().isEmpty(); ++i) step();
        ASSERT_EQ(robot->received(), QStringList{message});
    }
};

TEST_F(SensorRepliesTest, EachModelReadsItsSensorsFromTheWorld) {
    // Heading 90 looks along growing y. At y = 85 the box is 9 cm away, so its face lies near y =
    // 94; the 194 read from the start fits a robot at y = -100.
    const World::Pose start = World::startPose();
    const World::Pose nearBox{0, 85, 90};      // 9 cm from the box ahead
    const World::Pose rightOfLine{2, -50, 90};  // only the left sensor sees the line
    const World::Pose leftOfLine{-2, -50, 90};
    // The number before the underscore repeats the H of the message. For N 21, D1 2 asks for the
    // distance and D1 1 for a yes or no. For N 22, with only the left sensor over the line, D1 0
    // gives true and D1 1 gives false.
    const struct {
        const char* model;
        QList<Reading> readings;
    } cases[] = {
        {"Tarvik",
         {
             {start, R"({"H":7,"N":21,"D1":2})", "7_194"},
             {{0, -100, 270}, R"({"H":7,"N":21,"D1":2})", "7_44"},
             {{20, -30, 0}, R"({"H":7,"N":21,"D1":2})", "7_24"},
             {nearBox, R"({"H":7,"N":21,"D1":2})", "7_9"},
             {nearBox, R"({"H":8,"N":21,"D1":1})", "8_true"},
             {start, R"({"H":8,"N":21,"D1":1})", "8_false"},
             {start, R"({"H":9,"N":22,"D1":1})", "9_true"},
             {rightOfLine, R"({"H":9,"N":22,"D1":0})", "9_true"},
             {rightOfLine, R"({"H":9,"N":22,"D1":1})", "9_false"},
             {leftOfLine, R"({"H":9,"N":22,"D1":2})", "9_true"},
         }},
        {"Pimlo",
         {
             {nearBox, "{OA[?]}", "true"},
             {start, "{OA[?]}", "false"},
             {start, "{LT[0][?]}", "false"},  // the line runs between the two sensors
             {start, "{LT[1][?]}", "false"},
             {rightOfLine, "{LT[0][?]}", "true"},
             {leftOfLine, "{LT[1][?]}", "true"},
         }},
        {"Quillet",
         {
             {start, R"({"H":12,"N":21,"D1":2})", "12_194"},
             {nearBox, R"({"H":12,"N":21,"D1":2})", "12_9"},
             {nearBox, R"({"H":11,"N":21,"D1":1})", "11_true"},
             {start, R"({"H":13,"N":22,"D1":0})", "13_true"},
             {{-60, 0, 90}, R"({"H":13,"N":22,"D1":0})", "13_false"},
         }},
    };
    for (const auto& c : cases) {
        VirtualRobot* robot = connect(c.model);
        // The whole list is compared, so a missing or a second reply fails as well as a wrong one.
        for (const Reading& r : c.readings)
            EXPECT_EQ(ask(robot, r.pose, r.message), QStringList{r.reply}) << c.model << " " << r.message.toStdString();
        link->disable();
        stepSeconds(2.5);
    }
}

TEST_F(SensorRepliesTest, AQuilletKnowsWhenItIsPickedUp) {
    VirtualRobot* robot = connect("Quillet");
    robot->state().world().pickedUp = true;
    // send() waits half a second, so this question is answered before the flag changes. It does
    // not clear the replies, which is why both are there at the end.
    send(R"({"H":9,"N":23})");
    robot->state().world().pickedUp = false;
    send(R"({"H":10,"N":23})");
    EXPECT_EQ(replies, (QStringList{"9_true", "10_false"}));
}

TEST_F(SensorRepliesTest, TimedCommandsAreAnsweredWhenTheirTimeIsUp) {
    // The seconds column is what T means for each model: the Tarvik's T of 2 is in seconds, the
    // Quillet's 1500 in milliseconds.
    const struct {
        const char* model;
        QString message;
        double seconds;
        QString reply;
    } cases[] = {
        {"Tarvik", R"({"H":3,"N":4,"D1":3,"D2":255,"T":2})", 2, "3_ok"},
        {"Quillet", R"({"H":4,"N":7,"D1":0,"D2":128,"D3":0,"D4":128,"T":1500})", 1.5, "4_ok"},
        {"Pimlo", "{BEEPS[440][0.5]}", 0.5, "ok"},
        {"Pimlo", "{RGB[0][127][255][1][1][0]}", 1, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        VirtualRobot* robot = connect(c.model);
        // From here the command's time runs. The check below comes 0.05 s before its end, and the
        // second one 0.05 s after its end plus the reply delay.
        deliver(robot, c.message);
        stepSeconds(c.seconds - 0.05);
        EXPECT_TRUE(replies.isEmpty()) << "answered before it was done";
        stepSeconds(VirtualRobot::replyDelayMs / 1000.0 + 0.1);
        EXPECT_EQ(replies, QStringList{c.reply});
        link->disable();
        stepSeconds(2.5);
    }
}

TEST_F(SensorRepliesTest, ATimedMoveDrivesForItsWholeDuration) {
    VirtualRobot* robot = connect("Tarvik");
    deliver(robot, R"({"H":3,"N":4,"D1":3,"D2":255,"T":2})");
    const double startY = robot->state().y();
    // 1.9 s is still within the two seconds of the command, and 0.3 s more is past them.
    stepSeconds(1.9);
    EXPECT_TRUE(robot->state().moving());
    stepSeconds(0.3);
    EXPECT_FALSE(robot->state().moving());
    // At full speed for 2 s the distance is twice the speed; 1 cm is allowed for the frames at
    // either end.
    EXPECT_NEAR(robot->state().y() - startY, 2 * RobotState::fullSpeedCmPerSec, 1);
}

TEST_F(SensorRepliesTest, PimloRepliesComeInTheOrderOfTheQueries) {
    VirtualRobot* robot = connect("Pimlo");
    // Here the box gives true and the line gives false, so replies in the wrong order would show.
    robot->state().place(0, 85, 90, FrameClock::shared().now());
    link->writeCharacteristic("{OA[?]}");
    // Sent without waiting for the first answer. Pimlo replies carry no serial, so their order
    // alone tells which question they belong to.
    link->writeCharacteristic("{LT[0][?]}");
    stepSeconds(1);
    EXPECT_EQ(replies, (QStringList{"true", "false"}));
}

TEST_F(SensorRepliesTest, APimloQueryDuringANoteIsAnsweredAfterTheNote) {
    VirtualRobot* robot = connect("Pimlo");
    robot->state().place(0, 85, 90, FrameClock::shared().now());
    link->writeCharacteristic("{BEEPS[440][1]}");
    link->writeCharacteristic("{OA[?]}");
    // 0.9 s is within the one-second note. The query alone would have been answered by now, so
    // silence shows that it waits behind the note.
    stepSeconds(0.9);
    EXPECT_TRUE(replies.isEmpty());
    stepSeconds(0.5);
    EXPECT_EQ(replies, (QStringList{"ok", "true"}));
}

// What a program does with the answers: drive ahead, ask about obstacles until there is one,
// then stop in front of it.
TEST_F(SensorRepliesTest, AProgramCanDriveUntilItSeesTheBox) {
    VirtualRobot* robot = connect("Tarvik");
    // This command has no duration: the robot keeps driving while the questions below are asked.
    send(R"({"H":1,"N":40,"D1":3,"D2":255})");
    int asked = 0;
    // At most 100 questions, 0.25 s apart, so a robot that misses the box ends the loop after 25
    // s.
    for (; asked < 100; ++asked) {
        // The questions share the serial 2, so an old answer has to be removed before it can be
        // taken for the new one.
        replies.clear();
        send(R"({"H":2,"N":21,"D1":1})", 0.25);
        ASSERT_EQ(replies.size(), 1);
        if (replies.first() == "2_true") break;
    }
    send(R"({"H":3,"N":1,"D1":0,"D2":0,"D3":0})");
    // Counts the questions answered with false; more than five shows that the robot really had to
    // drive up to the box.
    EXPECT_GT(asked, 5) << "the box is not in front of the start";
    EXPECT_FALSE(robot->state().moving());
    EXPECT_LT(robot->state().distanceAhead(), 20);
    // Rules out a stop far from the box, whose face is near y = 94.
    EXPECT_GT(robot->state().y(), 50);
}
