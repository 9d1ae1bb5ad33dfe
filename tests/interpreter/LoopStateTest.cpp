// What a running loop keeps from one pass to the next: the variable a block found, the count
// a repeat read, a number held in a variable, and the arguments of the procedure call it runs in.
#include <cmath>

#include "FrameGuard.h"
#include "InterpreterFixture.h"
#include "text/NumberText.h"

namespace {

class LoopStateTest : public InterpreterTest {
public:
    Block* changeBy(const QString& name, const QVariant& by) { return make(Specs::CHANGE_VAR, {name, by}); }
    Block* param(const QString& name) {
        return new Block(name, QStringLiteral("r"), Specs::parameterColor, Specs::GET_PARAM);
    }
    Block* call(const QString& spec, const QVariant& value) {
        auto* c = new Block(spec, QStringLiteral(" "), Specs::procedureColor, Specs::CALL);
        c->setArg(0, value);
        return c;
    }
    Block* call(const QString& spec, Block* reporter) {
        auto* c = new Block(spec, QStringLiteral(" "), Specs::procedureColor, Specs::CALL);
        c->setArg(0, reporter);
        return c;
    }
    // A definition with one number parameter; its stack starts with `first`.
    Block* define(const QString& spec, const QString& parameter, Block* first) {
        auto* def = new Block(spec, QStringLiteral("p"), Specs::procedureColor, Specs::PROCEDURE_DEF);
        def->parameterNames = {parameter};
        def->setSpec(spec);
        def->insertBlock(first);
        program.scripts << def;
        return def;
    }
    // A loop for ever whose frames end after about a dozen passes: each clock reading is 1 ms on.
    void countFrames() { interp->setClock(FrameGuard::bound([this] { return now++; }, 1000)); }
};

TEST_F(LoopStateTest, ChangeReadsWhatTheVariableHoldsByTheNumberRulesAndLeavesANumber) {
    // Each case runs "change v by amount" twice: once from what the variable held, once from
    // the number the first change left.
    const struct {
        QVariant held;
        const char* amount;
        double after;
    } cases[] = {
        {QStringLiteral("5"), "1", 7},       {QStringLiteral(" 7 "), "1", 9},   {QStringLiteral("0x10"), "1", 18},
        {QStringLiteral(""), "1", 2},        {true, "1", 3},                     {false, "1", 2},
        {QVariant(int(3)), "1", 5},          {2.5, "0.25", 3},                   {QStringLiteral("abc"), "1", qQNaN()},
        {QVariant(), "1", qQNaN()},          {0.0, "0x10", 32},                  {0.0, " 2 ", 4},
        {0.0, "abc", 0},                     {0.0, "", 0},                       {1e308, "1e308", qInf()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NumberText::toText(c.held).toStdString() + " changed by " + c.amount);
        program.deleteScripts();
        program.clearVariables();
        program.lookupOrCreateVar(QStringLiteral("v"))->value = c.held;
        Block* loop = make(QStringLiteral("doRepeat"), {QStringLiteral("2")});
        loop->insertBlockSub1(changeBy(QStringLiteral("v"), QString::fromLatin1(c.amount)));
        script({loop});
        play();
        frame();
        const QVariant v = var(QStringLiteral("v"));
        EXPECT_EQ(v.typeId(), QMetaType::Double);
        if (std::isnan(c.after))
            EXPECT_TRUE(std::isnan(v.toDouble())) << v.toDouble();
        else
            EXPECT_EQ(v.toDouble(), c.after);
    }
}

TEST_F(LoopStateTest, AVariableBlockFollowsItsSlotAndTheProgramsVariablesWhileItRuns) {
    countFrames();
    Block* change = changeBy(QStringLiteral("v"), QStringLiteral("1"));
    Block* loop = make(QStringLiteral("doForever"));
    loop->insertBlockSub1(change);
    script({loop});
    play();
    frame();
    const double v = var(QStringLiteral("v")).toDouble();
    ASSERT_GT(v, 1);

    // The same name in a string of its own is the same variable.
    change->setArg(0, QString::fromUtf8("v"));
    frame();
    const double again = var(QStringLiteral("v")).toDouble();
    EXPECT_GT(again, v);

    // Another name: the block now counts in that variable, and the first one stays.
    change->setArg(0, QStringLiteral("w"));
    frame();
    EXPECT_EQ(var(QStringLiteral("v")).toDouble(), again);
    const double w = var(QStringLiteral("w")).toDouble();
    EXPECT_GT(w, 1);

    // The variables dropped while the block holds one: it finds (and makes) "w" anew.
    program.clearVariables();
    frame();
    EXPECT_FALSE(program.ownsVar(QStringLiteral("v")));
    EXPECT_GT(var(QStringLiteral("w")).toDouble(), 1);
    EXPECT_LT(var(QStringLiteral("w")).toDouble(), w + 1);

    // A new amount counts from the next pass on.
    const double before = var(QStringLiteral("w")).toDouble();
    change->setArg(1, QStringLiteral("1000"));
    frame();
    EXPECT_GT(var(QStringLiteral("w")).toDouble(), before + 1000);
}

TEST_F(LoopStateTest, ARepeatReadsItsCountEachTimeItStartsAndNotInBetween) {
    // repeat 2 { repeat (k) { change n by 1, set k to 10 } }: the inner count is 3 the first
    // time, although its body sets it to 10 at once, and 10 the second time.
    program.lookupOrCreateVar(QStringLiteral("k"))->value = QStringLiteral("3");
    Block* inner = make(QStringLiteral("doRepeat"));
    inner->setArg(0, readVar(QStringLiteral("k")));
    Block* count = changeBy(QStringLiteral("n"), QStringLiteral("1"));
    count->insertBlock(make(Specs::SET_VAR, {QStringLiteral("k"), QStringLiteral("10")}));
    inner->insertBlockSub1(count);
    Block* outer = make(QStringLiteral("doRepeat"), {QStringLiteral("2")});
    outer->insertBlockSub1(inner);
    script({outer, changeBy(QStringLiteral("after"), QStringLiteral("1"))});
    play();
    frame();
    EXPECT_EQ(var(QStringLiteral("n")).toDouble(), 13);
    EXPECT_EQ(var(QStringLiteral("after")).toDouble(), 1);
    EXPECT_EQ(interp->threadCount(), 0);
}

TEST_F(LoopStateTest, ACallKeepsItsArgumentsThroughInnerLoopsDeeperCallsAndAReturn) {
    // define add x: repeat 2 { change sum by x }, stop this script, change never by 1
    Block* twice = make(QStringLiteral("doRepeat"), {QStringLiteral("2")});
    Block* sum = changeBy(QStringLiteral("sum"), QStringLiteral("0"));
    sum->setArg(1, param(QStringLiteral("x")));
    twice->insertBlockSub1(sum);
    twice->insertBlock(make(QStringLiteral("stopScripts"), {QStringLiteral("this script")}));
    twice->bottomBlock()->insertBlock(changeBy(QStringLiteral("never"), QStringLiteral("1")));
    define(QStringLiteral("add %n"), QStringLiteral("x"), twice);

    // define down x: if x > 0 { down (x - 1), change back by x }: each level reads its own x
    // after the deeper calls have returned.
    Block* more = make(QStringLiteral(">"), {QVariant(), QStringLiteral("0")});
    more->setArg(0, param(QStringLiteral("x")));
    Block* ifMore = make(QStringLiteral("doIf"));
    ifMore->setArg(0, more);
    Block* less = make(QStringLiteral("-"), {QVariant(), QStringLiteral("1")});
    less->setArg(0, param(QStringLiteral("x")));
    Block* deeper = call(QStringLiteral("down %n"), less);
    Block* back = changeBy(QStringLiteral("back"), QStringLiteral("0"));
    back->setArg(1, param(QStringLiteral("x")));
    deeper->insertBlock(back);
    ifMore->insertBlockSub1(deeper);
    define(QStringLiteral("down %n"), QStringLiteral("x"), ifMore);

    Block* first = call(QStringLiteral("add %n"), QStringLiteral("3"));
    first->insertBlock(call(QStringLiteral("add %n"), QStringLiteral("10")));
    first->bottomBlock()->insertBlock(call(QStringLiteral("down %n"), QStringLiteral("4")));
    script({first, changeBy(QStringLiteral("after"), QStringLiteral("1"))});
    play();
    for (int i = 0; i < 10 && interp->threadCount() > 0; ++i) frame();
    EXPECT_EQ(interp->threadCount(), 0);
    EXPECT_EQ(var(QStringLiteral("sum")).toDouble(), 2 * 3 + 2 * 10);
    EXPECT_EQ(var(QStringLiteral("never")).toDouble(), 0);
    EXPECT_EQ(var(QStringLiteral("back")).toDouble(), 4 + 3 + 2 + 1);
    EXPECT_EQ(var(QStringLiteral("after")).toDouble(), 1);
}

}  // namespace
