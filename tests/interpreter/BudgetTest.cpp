// A frame's budget measured in block evaluations, as a headless run measures it.
#include "InterpreterFixture.h"

namespace {

class BudgetTest : public InterpreterTest {
public:
    static constexpr qint64 kPerMs = 10;  // 120 evaluations a frame

    void SetUp() override {
        InterpreterTest::SetUp();
        interp->setEvaluationBudget(kPerMs);
    }
    Block* changeBy(const QString& name, const char* by) { return make(Specs::CHANGE_VAR, {name, QString::fromLatin1(by)}); }
    Block* wait(const char* secs) { return make(QStringLiteral("wait:elapsed:from:"), {QString::fromLatin1(secs)}); }
    Block* forever(Block* body) {
        Block* loop = make(QStringLiteral("doForever"));
        loop->insertBlockSub1(body);
        return loop;
    }
};

TEST_F(BudgetTest, EveryFrameOfABusyLoopDoesTheSameWorkWhateverTheClockSays) {
    // A pass of "forever: change n by 1" is two evaluations (the hat's comes on top in the
    // first frame); the clock never moves here, so only the count ends a frame.
    script({forever(changeBy(QStringLiteral("n"), "1"))});
    play();
    for (int f = 1; f <= 3; ++f) {
        frame();
        EXPECT_EQ(var(QStringLiteral("n")).toDouble(), 60 * f);
        EXPECT_EQ(interp->evaluationsInFrame(), 12 * kPerMs + (f == 1 ? 1 : 0));
    }
}

TEST_F(BudgetTest, AWarpProcedureThatWaitsGivesTheFrameBackAndKeepsItsWaitsPace) {
    // define pause (without screen refresh): wait 0, change quick by 1, wait 0.1, change done by 1;
    // beside it a busy loop. The wait of 0 ends at its second look, in the same frame (a frame
    // sooner than with screen refresh); the longer wait takes its frames, and while it waits
    // the frame is given back with its budget spent instead of being held for 500 ms.
    for (bool warp : {false, true}) {
        SCOPED_TRACE(warp ? "without screen refresh" : "with screen refresh");
        runtime->stopAll();  // the busy loop of the case before
        program.deleteScripts();
        program.clearVariables();
        auto* def = new Block(QStringLiteral("pause"), QStringLiteral("p"), Specs::procedureColor, Specs::PROCEDURE_DEF);
        def->warpProcFlag = warp;
        def->insertBlock(wait("0"));
        def->bottomBlock()->insertBlock(changeBy(QStringLiteral("quick"), "1"));
        def->bottomBlock()->insertBlock(wait("0.1"));
        def->bottomBlock()->insertBlock(changeBy(QStringLiteral("done"), "1"));
        program.scripts << def;
        script({new Block(QStringLiteral("pause"), QStringLiteral(" "), Specs::procedureColor, Specs::CALL)});
        script({forever(changeBy(QStringLiteral("busy"), "1"))});
        play();
        frame();
        EXPECT_EQ(var(QStringLiteral("quick")).toDouble(), warp ? 1 : 0);
        int frames = 1;
        while (var(QStringLiteral("done")).toDouble() == 0 && frames < 100) {
            EXPECT_LE(interp->evaluationsInFrame(), 12 * kPerMs + 4) << "frame " << frames;
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, warp ? 8 : 9);
        EXPECT_GE(var(QStringLiteral("busy")).toDouble(), frames) << "the other script ran in every frame";
    }
}

TEST_F(BudgetTest, AWarpLoopWithoutWaitsRunsUntilItsLimitInEvaluations) {
    auto* def = new Block(QStringLiteral("spin"), QStringLiteral("p"), Specs::procedureColor, Specs::PROCEDURE_DEF);
    def->warpProcFlag = true;
    def->insertBlock(forever(changeBy(QStringLiteral("n"), "1")));
    program.scripts << def;
    script({new Block(QStringLiteral("spin"), QStringLiteral(" "), Specs::procedureColor, Specs::CALL)});
    play();
    frame();
    // Past 500 ms of evaluations at the end of a pass of the loop.
    EXPECT_GT(interp->evaluationsInFrame(), 500 * kPerMs);
    EXPECT_LE(interp->evaluationsInFrame(), 501 * kPerMs + 2);
    const double afterOne = var(QStringLiteral("n")).toDouble();
    frame();
    EXPECT_NEAR(var(QStringLiteral("n")).toDouble(), 2 * afterOne, 2);
}

}  // namespace
