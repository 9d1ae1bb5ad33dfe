// A Tarvik program against the virtual Tarvik through the real link controller, run the way the
// coding screen runs it (a ProjectRunner): what the robot senses in its world decides the
// branch, and the command of that branch is what arrives next.
#include "sim/RobotFixture.h"

#include <memory>

#include "base/FrameClock.h"
#include "interpreter/BlockExecuteManager.h"
#include "interpreter/Interpreter.h"
#include "link/ProjectRunner.h"
#include "link/robots/World.h"

namespace {

QString project(const QString& stack) {
    return QStringLiteral(R"({"objName": "p", "scripts": [[40, 30, %1]]})").arg(stack);
}

class TarvikEndToEndTest : public RobotTest {
protected:
    void SetUp() override {
        RobotTest::SetUp();
        robot = connect(Globals::tarvik);
        runner = std::make_unique<ProjectRunner>(Globals::tarvik, link);
        runner->setClock(ProjectRunner::steppedClock());
        runner->onRunningChanged = [this](bool running) {
            if (!running) ++stopped;
        };
        // The screen's per-frame step.
        stepper = FrameClock::shared().onFrame([this] { runner->step(); });
    }
    void TearDown() override {
        FrameClock::shared().cancel(stepper);
        runner.reset();
        RobotTest::TearDown();
    }
    void play(const QString& stack) {
        QString error;
        ASSERT_TRUE(runner->load(project(stack), &error)) << error.toStdString();
        robot->clearLog();
        ASSERT_TRUE(runner->play());
    }
    void runToEnd() {
        for (int i = 0; i < 600 && runner->running(); ++i) step();
        EXPECT_FALSE(runner->running()) << "the program never ended";
    }
    int threadCount() { return runner->interpreter().threadCount(); }

    VirtualRobot* robot = nullptr;
    std::unique_ptr<ProjectRunner> runner;
    int stopped = 0;
    FrameClock::Id stepper = 0;
};

TEST_F(TarvikEndToEndTest, TheSensorsReplyDecidesTheBranchAndItsCommandArrivesNext) {
    const struct {
        World::Pose pose;
        const char* expectedDirection;  // code of the move that must follow
    } cases[] = {{World::Pose{0, 85, 90}, "\"D1\":4"}, {World::startPose(), "\"D1\":3"}};
    for (const auto& c : cases) {
        robot->state().place(c.pose.x, c.pose.y, c.pose.heading, FrameClock::shared().now());
        // when flag clicked: if obstacle ahead then move backward else move forward
        play(R"([["whenGreenFlag"], ["doIfElse", ["ObstaclesFind"], [["movingDirection", "backward", "150"]],
                 [["movingDirection", "forward", "150"]]]])");
        runToEnd();
        EXPECT_EQ(threadCount(), 0);
        const QStringList got = robot->received();
        ASSERT_EQ(got.size(), 3) << got.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(got[1].contains(QStringLiteral("\"N\":21"))) << got[1].toStdString();  // the obstacle question
        EXPECT_TRUE(got[2].contains(QStringLiteral("\"N\":40"))) << got[2].toStdString();
        EXPECT_TRUE(got[2].contains(QLatin1String(c.expectedDirection))) << got[2].toStdString();
    }
}

TEST_F(TarvikEndToEndTest, LosingTheLinkStopsEveryThreadInThatFrameAndNothingResumes) {
    play(R"([["whenGreenFlag"], ["doForever", [["ValueOfUltrasonic"]]]])");
    stepSeconds(1);
    EXPECT_EQ(threadCount(), 1);
    const int asked = robot->received().size();
    EXPECT_GT(asked, 3);  // it keeps asking while the link is up
    robot->setPowered(false);
    step();
    EXPECT_EQ(threadCount(), 0);
    EXPECT_GE(stopped, 1);
    EXPECT_TRUE(runner->interpreter().blockExecuteMan()->waiting().empty());
    robot->setPowered(true);
    connect(Globals::tarvik);
    stepSeconds(1);
    EXPECT_EQ(threadCount(), 0);
}

}  // namespace
