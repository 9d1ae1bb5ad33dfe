// The virtual robots: advertising, putting chunks back together, each model's answers and the
// state its messages change.
#include <functional>

#include "RobotFixture.h"

// Takes twenty readings from each robot, so a strength that varies from one reading to the next
// must stay on its side of the limit each time.
TEST_F(RobotTest, TheChosenModelAdvertisesNearAndTheOthersFar) {
    // The one choice the test makes, set before the first reading because it is what should tell
    // Pimlo from the others.
    Globals::currentDevive = "Pimlo";
    for (VirtualRobot* r : robots->robots())
        for (int i = 0; i < 20; ++i) {
            const int rssi = r->advertisedRssi();
            if (r->model() == "Pimlo") EXPECT_TRUE(Controller::isNear(rssi));
            else EXPECT_GT(Controller::distanceFor(rssi), 1.0) << r->model().toStdString();
        }
    EXPECT_EQ(Controller::cheakName(robots->robot("Quillet")->device().name), "QX27");
    EXPECT_EQ(Controller::cheakName(robots->robot("Tarvik")->device().name), "HC");
}

// Every case gets a connection of its own, even when the model is the same as in the case before,
// and compares the robot's whole log with the expected messages.
TEST_F(RobotTest, WholeMessagesComeBackFromChunks) {
    const struct {
        const char* model;
        // Each text is a separate send, so "f", "fi" and "s" must stay three messages. The Chinese
        // characters take 3 bytes each in UTF-8: Tarvik's 18 make 54 bytes, and Gosmer's 17 and 16
        // make 51 and 48, one just over a full chunk and one just filling it.
        QStringList texts;
        QStringList messages;
    } cases[] = {
        {"Tarvik", {R"({"H":3,"N":40,"D1":3,"D2":200})"}, {R"({"H":3,"N":40,"D1":3,"D2":200})"}},
        {"Tarvik", {"hello robot, how are you?"}, {"hello robot, how are you?"}},
        {"Quillet", {R"({"N":102,"D1":3})"}, {R"({"N":102,"D1":3})"}},  // exactly one full chunk
        {"Quillet", {R"({"N":104,"D1":"1}0"})"}, {R"({"N":104,"D1":"1}0"})"}},  // a brace inside a string
        {"Pimlo", {"{RGB[10][20][30][0][1.5][0]}"}, {"{RGB[10][20][30][0][1.5][0]}"}},
        {"Wendal", {"f", "fi", "s"}, {"f", "fi", "s"}},
        {"Gosmer", {"0123456789abcdef"}, {"0123456789abcdef"}},  // a 16-character DIY text ends with the pause
        // DIY texts in Chinese: up to 48 bytes a chunk, more than one module write takes.
        {"Tarvik", {"你好机器人，今天我们一起去公园散步吧"}, {"你好机器人，今天我们一起去公园散步吧"}},
        {"Gosmer", {"前进后退左转右转停下来再前进一次吧"}, {"前进后退左转右转停下来再前进一次吧"}},
        {"Gosmer", {"前进后退左转右转停下来再前进一次"}, {"前进后退左转右转停下来再前进一次"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        VirtualRobot* robot = connect(c.model);
        // The comparison below is with all of received(), so the log has to start empty here.
        robot->clearLog();
        for (const QString& t : c.texts) send(t);
        EXPECT_EQ(robot->received(), c.messages);
        // The link is closed and given time to go down before the next case connects.
        link->disable();
        stepSeconds(2.5);
    }
}

namespace {
// One message, the replies it must bring and a check on the state it leaves. Rows of one model
// share a connection, so a row starts from the state the rows before it left.
struct Exchange {
    const char* model;
    QString message;
    QStringList replies;  // as the link hands them on
    // Called for every row, so it must never be empty: calling an empty std::function throws.
    std::function<bool(const RobotState&)> holds;
};
// For rows that have nothing to check in the state.
bool any(const RobotState&) { return true; }
}  // namespace

// The order of the rows matters. Tarvik's H 3 row sets both wheels to 200, and the H 5 row then
// turns only the right one to -100, so its check for 200 on the left relies on the earlier row. In
// the same way, the stop in the H 0 row shows something only because a mode was set before it.
TEST_F(RobotTest, EachModelAnswersAndActsAsItsRobotDoes) {
    // The 194 is 100 - (-100 + 6): the box's face is at 100, the robot starts at -100 and its
    // sensor sits 6 cm ahead of its centre. In Tarvik's N 2 row one wheel gets the full 250 and
    // the other half of it, 125.
    const QList<Exchange> cases = {
        // It starts on the black line, 194 cm from the box ahead.
        {"Tarvik", R"({"H":7,"N":21,"D1":2})", {"7_194"}, any},
        {"Tarvik", R"({"H":3,"N":40,"D1":3,"D2":200})", {"3_ok"}, [](const RobotState& s) { return s.leftSpeed() == 200 && s.rightSpeed() == 200; }},
        {"Tarvik", R"({"H":8,"N":21,"D1":1})", {"8_false"}, any},
        {"Tarvik", R"({"H":9,"N":22,"D1":1})", {"9_true"}, any},
        {"Tarvik", R"({"H":9,"N":22,"D1":0})", {"9_false"}, any},
        {"Tarvik", R"({"H":4,"N":6,"D1":150})", {"4_ok"}, [](const RobotState& s) { return s.servo[0] == 150; }},
        {"Tarvik", R"({"H":5,"N":1,"D1":2,"D2":2,"D3":100})", {"5_ok"}, [](const RobotState& s) { return s.rightSpeed() == -100 && s.leftSpeed() == 200; }},
        {"Tarvik", R"({"N":2,"D1":6,"D2":250})", {}, [](const RobotState& s) { return s.leftSpeed() == 125 && s.rightSpeed() == 250; }},
        {"Tarvik", R"({"N":3,"D1":2})", {}, [](const RobotState& s) { return s.mode == "avoid"; }},
        {"Tarvik", R"({"H":0,"N":5})", {"0_ok"}, [](const RobotState& s) { return !s.moving() && s.mode == "idle"; }},
        {"Tarvik", "not a command", {}, any},
        {"Quillet", R"({"H":9,"N":23})", {"9_false"}, any},
        {"Quillet", R"({"H":6,"N":8,"D1":0,"D2":"255","D3":"0","D4":"0"})", {"6_ok"}, [](const RobotState& s) { return s.leftLight == LampColor(255, 0, 0); }},
        {"Quillet", R"({"N":104,"D1":"150"})", {}, [](const RobotState& s) { return s.threshold == 150; }},
        {"Quillet", R"({"N":101,"D1":3})", {}, [](const RobotState& s) { return s.mode == "follow"; }},
        {"Quillet", R"({"N":105,"D1":1})", {}, [](const RobotState& s) { return s.lightLevel == 1; }},
        {"Quillet", R"({"N":102,"D1":1})", {}, [](const RobotState& s) { return s.leftSpeed() < 0 && s.rightSpeed() > 0; }},
        {"Quillet", R"({"N":110})", {}, [](const RobotState& s) { return !s.moving(); }},
        {"Pimlo", "{OA[?]}", {"false"}, any},
        {"Pimlo", "{LT[0][?]}", {"false"}, any},
        {"Pimlo", "{TURNS[1][255][2]}", {"ok"}, [](const RobotState& s) { return s.leftSpeed() == 255 && s.rightSpeed() == 255; }},
        {"Pimlo", "{KEY[4]}", {"ok"}, [](const RobotState& s) { return s.mode == "explore"; }},
        {"Pimlo", "{RGBS[FF0000][0][A020F0][0]}", {"ok"}, [](const RobotState& s) { return s.rightLight == LampColor(0xA0, 0x20, 0xF0); }},
        {"Pimlo", "{MOVE[1][3][100]}", {"ok"}, [](const RobotState& s) { return s.leftSpeed() == 100; }},
        {"Pimlo", "{Tvalue[1000]}", {"ok"}, [](const RobotState& s) { return s.threshold == 1000; }},
        {"Pimlo", "{CLEAR[0]}", {}, [](const RobotState& s) { return !s.moving() && s.mode == "idle"; }},
        {"Pimlo", "{NOPE}", {}, any},
        {"Wendal", "fl", {}, [](const RobotState& s) { return s.leftSpeed() < s.rightSpeed() && s.leftSpeed() > 0; }},
        {"Wendal", "8", {}, [](const RobotState& s) { return s.lightLevel == 1; }},
        {"Wendal", "7", {}, [](const RobotState& s) { return s.lightLevel == 0; }},
        {"Gosmer", "7", {}, [](const RobotState& s) { return s.servo[2] == 100; }},
        {"Gosmer", "c", {}, [](const RobotState& s) { return s.servo[3] == 80; }},
        {"Gosmer", "2", {}, [](const RobotState& s) { return s.action == "dance"; }},
    };
    // The model connected now. It starts empty, so the first row connects, and rows of one model
    // must stand together to share a connection.
    QString model;
    VirtualRobot* robot = nullptr;
    for (const Exchange& c : cases) {
        SCOPED_TRACE((QString(c.model) + " " + c.message).toStdString());
        if (model != c.model) {
            // On the first row there is no link to close yet.
            if (robot) {
                link->disable();
                stepSeconds(2.5);
            }
            model = c.model;
            robot = connect(model);
        }
        // Without this, replies to earlier rows would count here, and an empty list could not show
        // that the robot kept silent.
        replies.clear();
        send(c.message);
        EXPECT_EQ(replies, c.replies);
        EXPECT_TRUE(c.holds(robot->state())) << robot->state().describe().toStdString();
    }
}

// The command lasts T = 1000 ms. After half a second the robot must still be driving without a
// reply; 0.7 s more makes 1.2 s, past the end, when it has both answered and stopped.
TEST_F(RobotTest, TimedCommandsAnswerWhenDone) {
    VirtualRobot* robot = connect("Quillet");
    send(R"({"H":4,"N":2,"D1":3,"D2":150,"T":1000})", 0.5);
    EXPECT_TRUE(replies.isEmpty());
    EXPECT_TRUE(robot->state().moving());
    stepSeconds(0.7);
    EXPECT_EQ(replies, QStringList{"4_ok"});
    EXPECT_FALSE(robot->state().moving());
    // The start is at y = -100 facing up the y axis, so driving forward makes y grow.
    EXPECT_GT(robot->state().y(), -100 + 4) << "it drove forward for a second";
}

// The reply is 23 bytes long: a brace, 15 digits, "_false" and a brace. The first notification
// takes 20 of them, up to "_fal", and the second the last 3.
TEST_F(RobotTest, RepliesLeaveInNotificationsOfAtMostTwentyBytes) {
    VirtualRobot* robot = connect("Tarvik");
    QList<QByteArray> notifications;
    QObject::connect(robots, &BleCentral::characteristicValueChanged,
                     [&](const BleDevice&, const QString&, const QByteArray& v) { notifications << v; });
    send(R"({"H":123456789012345,"N":21,"D1":1})");
    EXPECT_EQ(notifications, (QList<QByteArray>{"{123456789012345_fal", "se}"}));
    // The link joins the two parts and takes off the braces, while the robot's own log keeps them.
    EXPECT_EQ(replies, QStringList{"123456789012345_false"});
    EXPECT_EQ(robot->replies(), QStringList{"{123456789012345_false}"});
}

TEST_F(RobotTest, AModuleSwitchedOffDropsItsLinkAndStopsAdvertising) {
    VirtualRobot* robot = connect("Wendal");
    robot->setPowered(false);
    stepSeconds(0.1);
    EXPECT_FALSE(Globals::bleIsConnect);
    QStringList seen;
    QObject::connect(robots, &BleCentral::deviceDiscovered, [&](const BleDevice& d, int) { seen << d.name; });
    link->scanForPeripherals();
    stepSeconds(0.5);
    // The other robots must still be found; otherwise the next check would pass on a scan that saw
    // nothing.
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_FALSE(seen.contains(robot->device().name));
}

// Writes straight to the central, past the link and its chunks, to try both sides of the limit: 21
// bytes refused, 20 taken.
TEST_F(RobotTest, AModuleRefusesWritesOverTwentyBytes) {
    VirtualRobot* robot = connect("Gosmer");
    robot->clearLog();
    const QString service = robot->serviceUuid(), characteristic = robot->writeCharacteristic();
    EXPECT_FALSE(robots->writeValue(robot->device(), service, characteristic, QByteArray(21, 'x')));
    EXPECT_TRUE(robots->writeValue(robot->device(), service, characteristic, QByteArray(20, 'y')));
    stepSeconds(0.5);
    // Only the y's may appear, which shows that the refused write left no bytes behind.
    EXPECT_EQ(robot->received(), QStringList{QString(20, 'y')});
}
