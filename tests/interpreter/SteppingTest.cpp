// How threads step: budget, yields, loops, waits, conditions and stops.
#include <limits>

#include "FrameGuard.h"
#include "InterpreterFixture.h"
#include "interpreter/Thread.h"
#include "text/NumberText.h"

namespace {

Block* changeBy(InterpreterTest* t, const QString& name, double by) {
    return t->make(Specs::CHANGE_VAR, {name, QString::number(by)});
}

class SteppingTest : public InterpreterTest {
public:
    using InterpreterTest::make;
    Block* repeat(const QVariant& count, Block* body) {
        Block* r = make(QStringLiteral("doRepeat"), {count});
        if (body) r->insertBlockSub1(body);
        return r;
    }
};

TEST_F(SteppingTest, RepeatCountsRoundHalvesUpAndRefuseWhatIsNoPositiveNumber) {
    const struct {
        const char* count;
        double runs;
    } cases[] = {{"2.5", 3}, {"3", 3}, {"-1", 0}, {"abc", 0}, {"", 0}, {"0.49", 0}, {"1e1", 10}};
    for (const auto& c : cases) {
        program.deleteScripts();
        program.clearVariables();
        script({repeat(QString::fromLatin1(c.count), changeBy(this, "n", 1))});
        play();
        for (int i = 0; i < 5 && interp->threadCount() > 0; ++i) frame();
        EXPECT_EQ(var("n").toDouble(), c.runs) << c.count;
        EXPECT_EQ(interp->threadCount(), 0) << c.count;
    }
}

TEST_F(SteppingTest, ALoopWithoutWaitsRunsManyPassesButStopsAtTheFrameBudget) {
    // Each clock sample moves 1 ms on, so the frame's stepping sees its 12 ms go by; a frame that
    // never ends is stopped at the bound.
    interp->setClock(FrameGuard::bound([this] { return now++; }, 1000));
    Block* loop = make(QStringLiteral("doForever"));
    loop->insertBlockSub1(changeBy(this, "n", 1));
    script({loop});
    play();
    frame();
    const double afterOne = var("n").toDouble();
    EXPECT_GT(afterOne, 1);   // more than one pass in the frame
    EXPECT_LE(afterOne, 13);  // but no more than the budget's samples allow
    frame();
    EXPECT_GT(var("n").toDouble(), afterOne);
    EXPECT_EQ(interp->threadCount(), 1);
}

TEST_F(SteppingTest, RepeatWithAnEmptyBodyTakesOneEvaluationPerCount) {
    Block* r = repeat(QStringLiteral("3"), nullptr);
    script({r, changeBy(this, "after", 1)});
    play();
    frame();
    // A loop gives up its turn after each (empty) pass, but the frame steps it again while
    // time is left: the clock here never moves within a frame.
    EXPECT_EQ(var("after").toDouble(), 1);
}

TEST_F(SteppingTest, WaitsCompleteWhenTheirTimeHasRunOut) {
    const struct {
        const char* secs;
        int framesOfWaiting;  // frames after the one that starts the wait
    } cases[] = {{"-1", 1}, {"0", 1}, {"0.0004", 1}, {"0.1", 7}, {"1", 63}};
    for (const auto& c : cases) {
        program.deleteScripts();
        program.clearVariables();
        script({make(QStringLiteral("wait:elapsed:from:"), {QString::fromLatin1(c.secs)}), changeBy(this, "done", 1)});
        play();
        frame();
        int waited = 0;
        while (var("done").toDouble() == 0 && waited < 100) {
            frame();
            ++waited;
        }
        EXPECT_EQ(waited, c.framesOfWaiting) << c.secs;
    }
}

TEST_F(SteppingTest, AWaitTooLongForTheClockWaitsUntilStop) {
    // The wake-up time is held in the clock's signed 32-bit count: past its end the wait lasts
    // until the count's last millisecond, which no program reaches, rather than wrapping round
    // into the past and ending at once.
    const struct {
        const char* secs;
        qint32 start;
    } cases[] = {{"2147483", 1000}, {"2147482", 2000000}, {"3000000", 1000}, {"1e12", 1000}, {"Infinity", 1000},
                 {"1e300", -5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secs);
        program.deleteScripts();
        program.clearVariables();
        now = c.start;
        script({make(QStringLiteral("wait:elapsed:from:"), {QString::fromLatin1(c.secs)}), changeBy(this, "done", 1)});
        play();
        for (int i = 0; i < 20; ++i) frame(1000);
        EXPECT_EQ(var("done").toDouble(), 0) << "still waiting after 20 s";
        now = std::numeric_limits<qint32>::max() - 100;
        frame(16);
        EXPECT_EQ(var("done").toDouble(), 0) << "still waiting just before the clock's end";
        runtime->stopAll();
        EXPECT_EQ(interp->threadCount(), 0);
    }
}

TEST_F(SteppingTest, ForEachCountsFromOneToTheWholePartOfItsNumberAtMostTenMillionTimes) {
    // A number source runs the body for 1, 2, ... up to its whole part, ten million at the most;
    // a text reads as a number, and what is no number (or a Boolean) runs nothing.
    const struct {
        QVariant source;
        double runs;
    } cases[] = {
        {"3", 3},           {"0", 0},          {"-2", 0},        {"2.7", 2},        {"-0.5", 0},
        {"0.999", 0},       {"", 0},           {" 4 ", 4},       {"0x10", 16},      {"abc", 0},
        {"NaN", 0},         {"-Infinity", 0},  {3.0, 3},         {2.5, 2},          {true, 0},
        {QVariant(), 0},    {"Infinity", 1e7}, {"1e300", 1e7},   {"9999999.9", 9999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NumberText::toText(c.source).toStdString() + " held as " +
                     (c.source.isValid() ? c.source.typeName() : "nothing"));
        program.deleteScripts();
        program.clearVariables();
        program.lookupOrCreateVar(QStringLiteral("i"))->value = QStringLiteral("untouched");
        Block* loop = make(QStringLiteral("doForLoop"), {QStringLiteral("i"), c.source});
        Block* sum = make(Specs::CHANGE_VAR, {QStringLiteral("sum")});
        sum->setArg(1, readVar(QStringLiteral("i")));
        loop->insertBlockSub1(sum);
        sum->insertBlock(changeBy(this, "runs", 1));
        script({loop, changeBy(this, "after", 1)});
        play();
        for (int i = 0; i < 5 && interp->threadCount() > 0; ++i) frame();
        ASSERT_EQ(interp->threadCount(), 0);
        EXPECT_EQ(var("runs").toDouble(), c.runs);
        // Each pass sees the next whole number: the sum is that of 1 ... runs.
        EXPECT_EQ(var("sum").toDouble(), c.runs * (c.runs + 1) / 2);
        if (c.runs > 0) EXPECT_EQ(var("i"), QVariant(c.runs)) << "the last number stays";
        else EXPECT_EQ(var("i"), QVariant(QStringLiteral("untouched")));
        EXPECT_EQ(var("after").toDouble(), 1);
    }
}

TEST_F(SteppingTest, ConditionsFollowTheTruthRule) {
    const struct {
        QVariant value;
        bool truth;
    } cases[] = {{QVariant(false), false}, {QVariant(0.0), false}, {QVariant(qQNaN()), false},
                 {QVariant(QString()), false}, {QVariant(), false}, {QVariant(QStringLiteral("0")), true},
                 {QVariant(QStringLiteral("false")), true}, {QVariant(true), true}, {QVariant(-1.0), true}};
    for (const auto& c : cases) EXPECT_EQ(Interpreter::isTrue(c.value), c.truth) << c.value.toString().toStdString();
}

TEST_F(SteppingTest, IfWithAnEmptyBooleanSlotRunsNothingAndATextZeroIsTrue) {
    Block* emptyIf = make(QStringLiteral("doIf"));
    emptyIf->insertBlockSub1(changeBy(this, "empty", 1));
    Block* zeroIf = make(QStringLiteral("doIf"));
    program.lookupOrCreateVar(QStringLiteral("z"))->value = QStringLiteral("0");
    zeroIf->setArg(0, readVar(QStringLiteral("z")));
    zeroIf->insertBlockSub1(changeBy(this, "zero", 1));
    script({emptyIf, zeroIf});
    play();
    frame();
    EXPECT_EQ(var("empty").toDouble(), 0);
    EXPECT_EQ(var("zero").toDouble(), 1);
}

TEST_F(SteppingTest, IfElseTakesTheSecondMouthOnFalse) {
    Block* ifElse = make(QStringLiteral("doIfElse"));
    Block* less = make(QStringLiteral("<"), {QStringLiteral("2"), QStringLiteral("10")});
    ifElse->setArg(0, less);
    ifElse->insertBlockSub1(make(Specs::SET_VAR, {QStringLiteral("r"), QStringLiteral("then")}));
    ifElse->insertBlockSub2(make(Specs::SET_VAR, {QStringLiteral("r"), QStringLiteral("else")}));
    script({ifElse});
    play();
    frame();
    EXPECT_EQ(var("r").toString(), QStringLiteral("then"));  // 2 < 10 as numbers, not as texts
}

TEST_F(SteppingTest, StopAllInOneOfThreeThreadsEndsThePassAndSendsNothingMore) {
    for (int i = 0; i < 3; ++i) {
        Block* loop = make(QStringLiteral("doForever"));
        loop->insertBlockSub1(make(QStringLiteral("movingDirection")));
        if (i == 1)
            script({make(QStringLiteral("stopAll"))});
        else
            script({loop});
    }
    play();
    frame();
    // The first thread sent its move and waits; the second stopped everything; the third never
    // took a step.
    EXPECT_EQ(app.sent.size(), 1);
    EXPECT_EQ(interp->threadCount(), 0);
    EXPECT_GE(app.stopped, 1);
    EXPECT_TRUE(interp->blockExecuteMan()->waiting().empty());
    frame();
    EXPECT_EQ(app.sent.size(), 1);
    for (Block* b : program.allBlocks()) EXPECT_FALSE(b->runFeedback());
}

TEST_F(SteppingTest, FinishedScriptsLeaveInTheSamePassAndLoseTheirHighlight) {
    Block* hat = script({changeBy(this, "n", 1)});
    play();
    EXPECT_EQ(app.started, 1);
    frame();
    EXPECT_EQ(interp->threadCount(), 0);
    EXPECT_FALSE(hat->runFeedback());
}

TEST_F(SteppingTest, TwoGreenFlagScriptsStartInScriptOrderAndALooseStackNeverRuns) {
    script({make(Specs::SET_VAR, {QStringLiteral("order"), QStringLiteral("first")})});
    script({make(Specs::SET_VAR, {QStringLiteral("order"), QStringLiteral("second")})});
    Block* loose = changeBy(this, "loose", 1);
    program.scripts << loose;
    play();
    EXPECT_EQ(app.started, 2);
    frame();
    EXPECT_EQ(var("order").toString(), QStringLiteral("second"));
    EXPECT_FALSE(program.ownsVar(QStringLiteral("loose")));
}

TEST_F(SteppingTest, VariablesAreCaseSensitiveAndSetKeepsTheValueUnconverted) {
    script({make(Specs::SET_VAR, {QStringLiteral("A"), QStringLiteral("007")}), changeBy(this, "a", 2),
            changeBy(this, "A", 1)});
    play();
    frame();
    EXPECT_EQ(var("a").toDouble(), 2);
    EXPECT_EQ(var("A").toDouble(), 8);  // "007" changed by 1
    Variable* text = program.lookupOrCreateVar(QStringLiteral("t"));
    text->value = QStringLiteral("abc");
    program.deleteScripts();
    script({changeBy(this, "t", 1)});
    play();
    frame();
    EXPECT_TRUE(std::isnan(var("t").toDouble()));
}

TEST_F(SteppingTest, RecursiveProcedureStaysWithinTheFrameAndDeepNestingDoesNotOverflow) {
    interp->setClock([this] { return now++; });
    // define recurse: change n by 1, recurse
    auto* def = new Block(QStringLiteral("recurse"), QStringLiteral("p"), Specs::procedureColor, Specs::PROCEDURE_DEF);
    auto* call = new Block(QStringLiteral("recurse"), QStringLiteral(" "), Specs::procedureColor, Specs::CALL);
    def->insertBlock(changeBy(this, "n", 1));
    def->bottomBlock()->insertBlock(call);
    program.scripts << def;
    script({new Block(QStringLiteral("recurse"), QStringLiteral(" "), Specs::procedureColor, Specs::CALL)});
    play();
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_GT(var("n").toDouble(), 100);
    EXPECT_EQ(interp->threadCount(), 1);
    runtime->stopAll();
    EXPECT_EQ(interp->threadCount(), 0);
}

TEST_F(SteppingTest, ACallWithoutEndStopsItsOwnThreadAtTheDepthLimitAndSaysSo) {
    // define recurse: change n by 1, recurse; beside it a script that waits, then counts.
    for (bool warp : {false, true}) {
        SCOPED_TRACE(warp ? "all at once" : "at the usual pace");
        program.deleteScripts();
        program.clearVariables();
        app.stoppedWhy.clear();
        auto* def = new Block(QStringLiteral("recurse"), QStringLiteral("p"), Specs::procedureColor, Specs::PROCEDURE_DEF);
        def->warpProcFlag = warp;
        auto* call = new Block(QStringLiteral("recurse"), QStringLiteral(" "), Specs::procedureColor, Specs::CALL);
        def->insertBlock(changeBy(this, "n", 1));
        def->bottomBlock()->insertBlock(call);
        program.scripts << def;
        Block* first = new Block(QStringLiteral("recurse"), QStringLiteral(" "), Specs::procedureColor, Specs::CALL);
        script({first});
        script({make(QStringLiteral("wait:elapsed:from:"), {QStringLiteral("1")}), changeBy(this, "other", 1)});
        play();
        for (int i = 0; i < 20 && app.stoppedWhy.isEmpty(); ++i) frame();
        // One state is saved a call: the last call refused is the one past the limit.
        EXPECT_EQ(var("n").toDouble(), double(Thread::kMaxDepth));
        EXPECT_EQ(app.stoppedWhy, QStringList({"A script was stopped: a block you defined called itself too many times "
                                               "without finishing."}));
        EXPECT_EQ(interp->threadCount(), 1) << "the other script runs on";
        for (Block* b : {def, call, first}) EXPECT_FALSE(b->runFeedback());
        now += 1000;
        frame();
        EXPECT_EQ(var("other").toDouble(), 1);
        EXPECT_EQ(interp->threadCount(), 0);
        EXPECT_EQ(app.stoppedWhy.size(), 1);
    }
}

TEST_F(SteppingTest, WarpProcedureRunsItsLoopWithoutGivingUpTheTurnUntilItsLimit) {
    interp->setClock([this] { return now++; });
    auto* def = new Block(QStringLiteral("fast"), QStringLiteral("p"), Specs::procedureColor, Specs::PROCEDURE_DEF);
    def->warpProcFlag = true;
    Block* loop = make(QStringLiteral("doRepeat"), {QStringLiteral("100")});
    loop->insertBlockSub1(changeBy(this, "n", 1));
    def->insertBlock(loop);
    program.scripts << def;
    script({new Block(QStringLiteral("fast"), QStringLiteral(" "), Specs::procedureColor, Specs::CALL),
            changeBy(this, "after", 1)});
    play();
    frame();
    // The whole warp loop ran in the first frame although the normal budget is 12 samples.
    EXPECT_EQ(var("n").toDouble(), 100);
    EXPECT_EQ(var("after").toDouble(), 1);
}

}  // namespace
