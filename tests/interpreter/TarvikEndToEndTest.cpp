// A Tarvik program against the virtual Tarvik through the real link controller: what the robot
// senses in its world decides the branch, and the command of that branch is what arrives next.
#include "sim/RobotFixture.h"

#include <memory>

#include "program/Specs.h"
#include "program/Block.h"
#include "interpreter/BlockRuntime.h"
#include "interpreter/CodingApp.h"
#include "interpreter/Interpreter.h"
#include "program/ProgramObj.h"
#include "base/FrameClock.h"
#include "interpreter/BlockExecuteManager.h"
#include "protocol/PrimObjectFactor.h"
#include "link/robots/World.h"

namespace {

// Hands the program's messages to the link, as the coding screen does.
class LinkApp final : public CodingApp {
public:
    explicit LinkApp(Controller* link) : link_(link) {}
    void sendData(const QString& text) override { link_->writeCharacteristic(text); }
    void threadStoped() override { ++stopped; }
    int stopped = 0;

private:
    Controller* link_;
};

class TarvikEndToEndTest : public RobotTest {
protected:
    void SetUp() override {
        RobotTest::SetUp();
        robot = connect(Globals::tarvik);
        app = std::make_unique<LinkApp>(link);
        interp = std::make_unique<Interpreter>(app.get(), Globals::tarvik);
        interp->setClock([] { return static_cast<qint32>(FrameClock::shared().now()); });
        runtime = std::make_unique<BlockRuntime>(app.get(), interp.get(), &program);
        // The screen's per-frame step: everything stops while the link is down.
        stepper = FrameClock::shared().onFrame([this] {
            if (!Globals::bleIsConnect)
                runtime->stopAll();
            else
                runtime->stepRuntime();
        });
    }
    void TearDown() override {
        FrameClock::shared().cancel(stepper);
        runtime.reset();
        interp.reset();
        program.deleteScripts();
        RobotTest::TearDown();
    }
    Block* make(const QString& op, const QVariantList& values = {}) {
        const BlockSpec* row = Specs::specForOp(Specs::commands_Tarvik(), op);
        auto* b = new Block(*row, Specs::blockColor(row->category));
        for (int i = 0; i < values.size(); ++i) b->setArg(i, values[i]);
        return b;
    }
    // when flag clicked: if obstacle ahead then move backward else move forward
    void buildObstacleProgram() {
        Block* hat = make(QStringLiteral("whenGreenFlag"));
        Block* choice = make(QStringLiteral("doIfElse"));
        choice->setArg(0, make(QStringLiteral("ObstaclesFind")));
        choice->insertBlockSub1(make(QStringLiteral("movingDirection"), {QStringLiteral("backward"), QStringLiteral("150")}));
        choice->insertBlockSub2(make(QStringLiteral("movingDirection"), {QStringLiteral("forward"), QStringLiteral("150")}));
        hat->insertBlock(choice);
        program.scripts << hat;
    }
    void play() {
        program.numberBlocks();
        program.allBlocksDo([](Block* b) { b->requestState = 0; });
        robot->clearLog();
        link->writeCharacteristic(PrimObjectFactor::forModel(Globals::tarvik)->runStartCommand());
        runtime->startGreenFlags();
    }
    void runToEnd() {
        for (int i = 0; i < 600 && (interp->threadCount() > 0 || i < 2); ++i) step();
    }

    VirtualRobot* robot = nullptr;
    std::unique_ptr<LinkApp> app;
    std::unique_ptr<Interpreter> interp;
    std::unique_ptr<BlockRuntime> runtime;
    ProgramObj program;
    FrameClock::Id stepper = 0;
};

TEST_F(TarvikEndToEndTest, TheSensorsReplyDecidesTheBranchAndItsCommandArrivesNext) {
    const struct {
        World::Pose pose;
        const char* expectedDirection;  // code of the move that must follow
    } cases[] = {{World::Pose{0, 85, 90}, "\"D1\":4"}, {World::startPose(), "\"D1\":3"}};
    for (const auto& c : cases) {
        program.deleteScripts();
        buildObstacleProgram();
        robot->state().place(c.pose.x, c.pose.y, c.pose.heading, FrameClock::shared().now());
        play();
        runToEnd();
        EXPECT_EQ(interp->threadCount(), 0);
        const QStringList got = robot->received();
        ASSERT_EQ(got.size(), 3) << got.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(got[1].contains(QStringLiteral("\"N\":21"))) << got[1].toStdString();  // the obstacle question
        EXPECT_TRUE(got[2].contains(QStringLiteral("\"N\":40"))) << got[2].toStdString();
        EXPECT_TRUE(got[2].contains(QLatin1String(c.expectedDirection))) << got[2].toStdString();
    }
}

TEST_F(TarvikEndToEndTest, LosingTheLinkStopsEveryThreadInThatFrameAndNothingResumes) {
    Block* hat = make(QStringLiteral("whenGreenFlag"));
    Block* loop = make(QStringLiteral("doForever"));
    loop->insertBlockSub1(make(QStringLiteral("ValueOfUltrasonic")));
    hat->insertBlock(loop);
    program.scripts << hat;
    play();
    stepSeconds(1);
    EXPECT_EQ(interp->threadCount(), 1);
    const int asked = robot->received().size();
    EXPECT_GT(asked, 3);  // it keeps asking while the link is up
    robot->setPowered(false);
    step();
    EXPECT_EQ(interp->threadCount(), 0);
    EXPECT_GE(app->stopped, 1);
    EXPECT_TRUE(interp->blockExecuteMan()->waiting().empty());
    robot->setPowered(true);
    connect(Globals::tarvik);
    stepSeconds(1);
    EXPECT_EQ(interp->threadCount(), 0);
}

}  // namespace
