// A project text run the way the coding screen's Play runs it: through the link controller to a
// virtual robot and back, with the frames stepped by hand.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "link/ble/Controller.h"
#include "base/FrameClock.h"
#include "program/ProgramObj.h"
#include "program/Variable.h"
#include "link/ProjectRunner.h"
#include "display/Globals.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"
#include "link/robots/RobotState.h"
#include "support/AppTest.h"
#include "support/FrameGuard.h"

namespace {

QString project(const QString& variables, const QString& stack) {
    return QStringLiteral(R"({"objName": "p", "variables": [%1], "scripts": [[40, 30, %2]]})").arg(variables, stack);
}

}  // namespace

class ProjectRunnerTest : public CleanStateTest {
protected:
    void SetUp() override {
        CleanStateTest::SetUp();
        robots = new VirtualCentral;
        Globals::bleControl = link = new Controller(robots);
        QObject::connect(link, &Controller::writeRequested, [this](const QString& t) { wire << "> " + t; });
        QObject::connect(link, &Controller::frameReceived, [this](const QString& t) { wire << "< " + t; });
    }
    void TearDown() override {
        runner.reset();
        CleanStateTest::TearDown();
    }
    ProjectRunner& use(const QString& model) {
        Globals::currentDevive = model;
        runner = std::make_unique<ProjectRunner>(model, link);
        runner->setClock(ProjectRunner::steppedClock());
        return *runner;
    }
    void connect() {
        VirtualRobot* robot = robots->robot(Globals::currentDevive);
        link->setup();
        link->refreshScan();
        for (int i = 0; i < 300 && !robot->subscribed(); ++i) step();
        link->stopRefreshScan();
        ASSERT_TRUE(Globals::bleIsConnect);
    }
    // Frames until every thread has ended, then the last replies.
    void runToEnd(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames && runner->running(); ++i) {
            step();
            runner->step();
        }
        EXPECT_FALSE(runner->running());
        stepSeconds(0.5);
    }
    QVariant var(const QString& name) {
        Variable* v = runner->program().lookupVar(name);
        return v ? v->value : QVariant();
    }

    VirtualCentral* robots = nullptr;
    Controller* link = nullptr;
    std::unique_ptr<ProjectRunner> runner;
    QStringList wire;
};

TEST_F(ProjectRunnerTest, PlaySendsTheRunStartThenEachBlockWaitsForItsReply) {
    ProjectRunner& r = use("Tarvik");
    QString error;
    ASSERT_TRUE(r.load(project(R"({"name": "d", "value": 0, "isPersistent": false})",
                               R"([["whenGreenFlag"], ["ServoAngle", "30"], ["setVar:to:", "d", ["ValueOfUltrasonic"]],
                                   ["stopMove"]])"),
                       &error))
        << error.toStdString();
    connect();
    link->BleData = "{7_";  // a frame cut off before Play is dropped
    ASSERT_TRUE(r.play());
    EXPECT_TRUE(link->BleData.isEmpty());
    runToEnd();
    ASSERT_EQ(wire.size(), 8) << wire.join('\n').toStdString();
    // Blocks are numbered from 1 in traversal order: the servo block is 2, the sensor 4.
    EXPECT_EQ(wire.mid(0, 2), QStringList({R"(> {"H":0,"N":5})", R"(> {"H":2,"N":6,"D1":30})"}));
    EXPECT_EQ(wire.mid(2, 2), QStringList({"< 0_ok", "< 2_ok"}));
    EXPECT_EQ(wire[4], R"(> {"H":4,"N":21,"D1":2})");
    ASSERT_TRUE(wire[5].startsWith("< 4_"));
    EXPECT_EQ(var("d").toString(), wire[5].mid(4));
    EXPECT_TRUE(wire[6].startsWith(R"(> {"H":5,)")) << wire[6].toStdString();
}

TEST_F(ProjectRunnerTest, EachModelStartsWithItsOwnRunStartCommand) {
    const struct {
        const char* model;
        const char* start;
        const char* stop;
    } cases[] = {
        {"Tarvik", R"({"H":0,"N":5})", R"({"H":0,"N":5})"},
        {"Pimlo", "{CLEAR[0]}", "{CLEAR[0]}"},
        {"Quillet", R"({"H":0,"N":5})", R"({"N":110})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        wire.clear();
        ProjectRunner& r = use(c.model);
        ASSERT_TRUE(r.load(project("", R"([["whenGreenFlag"], ["wait:elapsed:from:", "0.1"]])")));
        if (!Globals::bleIsConnect) connect();
        ASSERT_TRUE(r.play());
        runToEnd();
        r.stop();
        stepSeconds(0.5);
        const QStringList sent = wire.filter(QRegularExpression("^> "));
        EXPECT_EQ(sent.value(0).toStdString(), std::string("> ") + c.start);
        EXPECT_EQ(sent.last().toStdString(), std::string("> ") + c.stop);
        link->disable();
        stepSeconds(2.5);
    }
}

TEST_F(ProjectRunnerTest, WithTheLinkDownNothingRunsAndALostLinkStopsTheRun) {
    ProjectRunner& r = use("Tarvik");
    ASSERT_TRUE(r.load(project("", R"([["whenGreenFlag"], ["doForever", [["stopMove"]]]])")));
    EXPECT_FALSE(r.play());
    EXPECT_TRUE(wire.isEmpty());

    connect();
    ASSERT_TRUE(r.play());
    for (int i = 0; i < 30; ++i) {
        step();
        r.step();
    }
    ASSERT_TRUE(r.running());
    link->disable();
    stepSeconds(2.5);
    r.step();
    EXPECT_FALSE(r.running());
}

TEST_F(ProjectRunnerTest, LoadingReplacesTheProgramAndARefusedTextKeepsIt) {
    ProjectRunner& r = use("Tarvik");
    ASSERT_TRUE(r.load(project(R"({"name": "Variable1", "value": 5})", R"([["whenGreenFlag"]])")));
    r.program().lookupVar("Variable1")->value = 42.0;  // as a run leaves it
    ASSERT_TRUE(r.load(project(R"({"name": "Variable1", "value": 7})", R"([["whenGreenFlag"], ["stopMove"]])")));
    EXPECT_EQ(var("Variable1"), QVariant(7.0));
    EXPECT_EQ(r.program().allBlocks().size(), 2);
    EXPECT_EQ(r.program().allBlocks()[1]->ID, 2u);

    for (const char* bad : {"{\"objName\": ", "[]"}) {
        QString error;
        EXPECT_FALSE(r.load(bad, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(r.program().allBlocks().size(), 2);
    }
    EXPECT_TRUE(r.projectText().contains("\"value\": 7,")) << r.projectText().toStdString();
}

// The stepped clock moves on within a frame, so a loop without waits ends each frame at the
// budget instead of spinning for ever.
TEST_F(ProjectRunnerTest, ALoopWithoutWaitsEndsEveryFrameAtTheBudget) {
    ProjectRunner& r = use("Tarvik");
    r.setClock(FrameGuard::bound(ProjectRunner::steppedClock(), 1000));
    ASSERT_TRUE(r.load(project(R"({"name": "n", "value": 0})", R"([["whenGreenFlag"], ["doForever", [["changeVar:by:", "n", "1"]]]])")));
    connect();
    ASSERT_TRUE(r.play());
    step();
    r.step();
    const double afterOne = var("n").toDouble();
    EXPECT_GT(afterOne, 0);
    step();
    r.step();
    EXPECT_GT(var("n").toDouble(), afterOne);
    EXPECT_TRUE(r.running());

    const Interpreter::Clock clock = ProjectRunner::steppedClock(16);
    const qint32 start = clock();
    qint32 last = start;
    for (int i = 0; i < 40; ++i) last = clock();
    EXPECT_EQ(last, start + 15);  // never into the next frame
    step();
    EXPECT_EQ(clock(), start + 16);
}

// Two programs at once, each on a link of its own, as when a second runner starts while the
// first is still there. Both number their blocks alike, so their sensors ask with the same serial:
// only the link's own reply may answer a block, and the runner that goes must leave the other's
// robot blocks waiting for their replies as before.
TEST_F(ProjectRunnerTest, TwoRunnersOnTwoLinksHearOnlyTheirOwnRobotAndOneGoingLeavesTheOtherWorking) {
    struct Side {
        Controller* link;
        VirtualCentral* robots;
        std::unique_ptr<ProjectRunner> runner;
        QStringList wire;
    };
    auto* otherRobots = new VirtualCentral;
    auto otherLink = std::make_unique<Controller>(otherRobots);
    Side sides[2] = {{link, robots, nullptr, {}}, {otherLink.get(), otherRobots, nullptr, {}}};
    QObject recorder;  // destroyed before the sides it records into
    Globals::currentDevive = Globals::tarvik;
    for (Side& s : sides) {
        QObject::connect(s.link, &Controller::writeRequested, &recorder, [&s](const QString& t) { s.wire << "> " + t; });
        QObject::connect(s.link, &Controller::frameReceived, &recorder, [&s](const QString& t) { s.wire << "< " + t; });
        s.runner = std::make_unique<ProjectRunner>(Globals::tarvik, s.link);
        s.runner->setClock(ProjectRunner::steppedClock());
        VirtualRobot* robot = s.robots->robot(Globals::tarvik);
        s.link->setup();
        s.link->refreshScan();
        for (int i = 0; i < 300 && !robot->subscribed(); ++i) step();
        s.link->stopRefreshScan();
        ASSERT_TRUE(robot->subscribed());
    }
    // The second robot stands close in front of a wall: the two sensors read apart.
    sides[1].robots->robot(Globals::tarvik)->state().place(0, 85, 90, FrameClock::shared().now());
    const auto run = [&](std::initializer_list<Side*> running) {
        for (Side* s : running) ASSERT_TRUE(s->runner->play());
        for (int i = 0; i < 600; ++i) {
            step();
            bool any = false;
            for (Side* s : running) {
                s->runner->step();
                any = any || s->runner->running();
            }
            if (!any) break;
        }
        for (Side* s : running) EXPECT_FALSE(s->runner->running()) << "a program never got its reply";
        stepSeconds(0.5);
    };
    // The reply to the sensor (serial 3) on a side's own wire.
    const auto sensorReply = [](const Side& s) {
        const QStringList r = s.wire.filter(QRegularExpression("^< 3_"));
        return r.size() == 1 ? r[0].mid(4) : QStringLiteral("(%1 replies)").arg(r.size());
    };

    for (Side& s : sides)
        ASSERT_TRUE(s.runner->load(project(R"({"name": "d", "value": 0})",
                                           R"([["whenGreenFlag"], ["setVar:to:", "d", ["ValueOfUltrasonic"]]])")));
    run({&sides[0], &sides[1]});
    ASSERT_NE(sensorReply(sides[0]), sensorReply(sides[1]));
    for (const Side& s : sides) {
        const Variable* d = s.runner->program().lookupVar("d");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Interpreter::textOf(d->value), sensorReply(s)) << s.wire.join('\n').toStdString();
    }

    // The first runner goes; the second one's sensor in a command's slot still holds the
    // command back until its reply is in, and the command carries the value.
    sides[0].runner.reset();
    Side& kept = sides[1];
    kept.wire.clear();
    ASSERT_TRUE(kept.runner->load(project("", R"([["whenGreenFlag"], ["movingDirection", "forward", ["ValueOfUltrasonic"]]])")));
    run({&kept});
    const QString distance = sensorReply(kept);
    EXPECT_EQ(kept.wire, QStringList({R"(> {"H":0,"N":5})", R"(> {"H":3,"N":21,"D1":2})", "< 0_ok", "< 3_" + distance,
                                      QStringLiteral(R"(> {"H":2,"N":40,"D1":3,"D2":%1})").arg(distance), "< 2_ok"}));
    for (Side& s : sides) s.runner.reset();
    otherLink->disable();
}
