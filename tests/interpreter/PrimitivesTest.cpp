// The operators against the results an ECMAScript engine gives for the same expressions.
#include "InterpreterFixture.h"

#include <cmath>

#include "interpreter/Primitives.h"
#include "interpreter/Random.h"

namespace {

// eval sends an operator through a whole program run, so slot reading, evaluation and storing are
// tested together. Cases that need no slots call Primitives directly.
class PrimitivesTest : public InterpreterTest {
protected:
    // Runs "set r to (op a b)" and returns r.
    QVariant eval(const QString& op, const QVariantList& values) {
        // Scripts of an earlier eval must go first, or play would start them again beside the new
        // one and they would write to r as well.
        program.deleteScripts();
        Block* set = make(Specs::SET_VAR, {QStringLiteral("r")});
        // Slot 0 holds the variable's name, so the operator goes into slot 1 as a nested reporter.
        set->setArg(1, make(op, values));
        script({set});
        play();
        // One frame is enough, because an operator answers without waiting for the robot.
        frame();
        return var("r");
    }
};

// Empty text and text that is no number count as 0, so "abc" * 5 is 0, while hexadecimal and
// surrounding spaces are accepted: "0x10" + " 1 " is 17. The modulo takes the sign of the divisor:
// -7 % 3 leaves -1, and adding 3 gives 2.
TEST_F(PrimitivesTest, ArithmeticReadsSlotsAsNumbers) {
    const struct {
        const char* op;
        const char* a;
        const char* b;
        double result;
    } cases[] = {{"+", "1", "2", 3},          {"+", "", "", 0},           {"+", "0x10", " 1 ", 17},
                 {"-", "1e3", "1", 999},      {"*", "abc", "5", 0},       {"/", "1", "4", 0.25},
                 {"/", "1", "0", INFINITY},   {"/", "-1", "0", -INFINITY}, {"%", "-7", "3", 2},
                 {"%", "7", "-3", -2},        {"%", "7.5", "2", 1.5},     {"+", "0.1", "0.2", 0.30000000000000004}};
    for (const auto& c : cases) {
        const QVariant r = eval(QString::fromLatin1(c.op), {QString::fromLatin1(c.a), QString::fromLatin1(c.b)});
        // The comparison is exact to the last bit, which is why 0.1 + 0.2 is listed as
        // 0.30000000000000004.
        EXPECT_EQ(r.toDouble(), c.result) << c.a << c.op << c.b;
    }
    // NaN is unequal even to itself, so these results cannot stand in the table above.
    EXPECT_TRUE(std::isnan(eval(QStringLiteral("/"), {QStringLiteral("0"), QStringLiteral("0")}).toDouble()));
    EXPECT_TRUE(std::isnan(Primitives::modulo(5, 0)));
}

// The result is -1, 0 or 1. "10" against "9" is 1 as numbers, but "10" against "9a" is -1, because
// one side is no number and '1' sorts before '9'. Unlike in arithmetic, empty text is not 0 here:
// it sorts before "0".
TEST_F(PrimitivesTest, ComparisonsAreNumericWhenBothReadAsNumbersElseTextWithoutCase) {
    const struct {
        QVariant a, b;
        int result;
    } cases[] = {
        {QStringLiteral("10"), QStringLiteral("9"), 1},   {QStringLiteral("1"), QStringLiteral("1.0"), 0},
        {QStringLiteral("ABC"), QStringLiteral("abc"), 0}, {QStringLiteral("a"), QStringLiteral("B"), -1},
        {QString(), QString(), 0},                          {QString(), QStringLiteral("0"), -1},
        {QVariant(true), QVariant(1.0), 0},                 {QStringLiteral("1a"), QStringLiteral("1b"), -1},
        {QStringLiteral("10"), QStringLiteral("9a"), -1},   {QStringLiteral(" 2 "), QStringLiteral("10"), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Primitives::compare(c.a, c.b), c.result) << c.a.toString().toStdString() << " vs "
                                                            << c.b.toString().toStdString();
    EXPECT_EQ(eval(QStringLiteral("="), {QStringLiteral("ABC"), QStringLiteral("abc")}), QVariant(true));
    // As texts "2" would sort after "10", so true shows that the block compares numbers.
    EXPECT_EQ(eval(QStringLiteral("<"), {QStringLiteral("2"), QStringLiteral("10")}), QVariant(true));
}

// Halves round towards positive infinity, so -2.5 becomes -2. Angles are in degrees, "int" cuts
// towards zero where "floor" goes down, and an unknown function name gives 0. The last digits are
// part of the expectation: a logarithm returning exactly 3 for 1000 would fail.
TEST_F(PrimitivesTest, RoundingAndMathFunctions) {
    EXPECT_EQ(Primitives::rounded(2.5), 3);
    EXPECT_EQ(Primitives::rounded(-2.5), -2);
    const struct {
        const char* f;
        double x, result;
    } cases[] = {{"sin", 30, 0.49999999999999994}, {"e ^", 1, 2.718281828459045}, {"log", 1000, 2.9999999999999996},
                 {"abs", -3, 3},                    {"floor", -1.5, -2},           {"ceiling", 1.2, 2},
                 {"int", -1.7, -1},                 {"sqrt", 9, 3},                {"10 ^", 2, 100},
                 {"atan", 1, 45},                   {"nope", 5, 0}};
    for (const auto& c : cases) EXPECT_EQ(Primitives::computeFunction(QString::fromLatin1(c.f), c.x), c.result) << c.f;
    EXPECT_TRUE(std::isnan(Primitives::computeFunction(QStringLiteral("sqrt"), -1)));
}

// The way a bound is written decides, not its value: "10.0" equals 10 but still allows fractions.
// The bounds may come in either order.
TEST_F(PrimitivesTest, RandomIsWholeOnlyWhenBothTypedBoundsAreWhole) {
    // A fixed seed makes the draws repeatable, so the search for a fraction below does not pass on
    // one run and fail on the next.
    Random::seed(42);
    const struct {
        const char* a;
        const char* b;
        bool whole;
    } cases[] = {{"1", "10", true}, {"10", "1", true}, {"1", "10.0", false}, {"1.5", "10", false}};
    for (const auto& c : cases) {
        bool sawFraction = false;
        // A single draw could be whole by chance; over 40 draws a range that allows fractions is
        // practically certain to show one.
        for (int i = 0; i < 40; ++i) {
            const double r = eval(QStringLiteral("randomFrom:to:"), {QString::fromLatin1(c.a), QString::fromLatin1(c.b)}).toDouble();
            EXPECT_GE(r, 1);
            EXPECT_LE(r, 10);
            if (r != std::trunc(r)) sawFraction = true;
        }
        EXPECT_EQ(!sawFraction, c.whole) << c.a << " " << c.b;
    }
    EXPECT_EQ(eval(QStringLiteral("randomFrom:to:"), {QStringLiteral("5"), QStringLiteral("5")}).toDouble(), 5);
}

TEST_F(PrimitivesTest, LogicReadsTheSecondOperandOnlyWhenNeeded) {
    // A sensor in the second slot would send a request if it were read.
    Block* set = make(Specs::SET_VAR, {QStringLiteral("r")});
    // The first slot keeps what make gave it, which reads as false.
    Block* andBlock = make(QStringLiteral("&"));
    andBlock->setArg(1, make(QStringLiteral("ObstaclesFind")));
    set->setArg(1, andBlock);
    script({set});
    play();
    frame();
    // The argument check asks the sensor first (all nested requests go out before the block
    // runs); its answer is then never read, as the first operand is false.
    ASSERT_EQ(app.sent.size(), 1);
    // The set block cannot run until the nested request is answered. The serial is read from the
    // sensor only now, because play assigned it.
    reply(QStringLiteral("%1_true").arg(andBlock->args()[1].block->ID));
    frame();
    EXPECT_EQ(var("r"), QVariant(false));
}

TEST_F(PrimitivesTest, TextFunctions) {
    EXPECT_EQ(eval(QStringLiteral("concatenate:with:"), {QStringLiteral("ab"), QStringLiteral("1")}),
              QVariant(QStringLiteral("ab1")));
    // Two halves make 12000 characters, and the joined text is cut at 10240.
    const QString half(6000, QLatin1Char('x'));
    EXPECT_EQ(eval(QStringLiteral("concatenate:with:"), {half, half}).toString().size(), 10240);
    EXPECT_EQ(eval(QStringLiteral("letter:of:"), {QStringLiteral("2"), QStringLiteral("abc")}), QVariant(QStringLiteral("b")));
    // Letters count from 1, so 0 and 4 both lie outside "abc" and give empty text instead of an
    // error.
    EXPECT_EQ(eval(QStringLiteral("letter:of:"), {QStringLiteral("0"), QStringLiteral("abc")}), QVariant(QString()));
    EXPECT_EQ(eval(QStringLiteral("letter:of:"), {QStringLiteral("4"), QStringLiteral("abc")}), QVariant(QString()));
    // Length counts characters, not bytes: the accented letter takes two bytes in UTF-8 but counts
    // once.
    EXPECT_EQ(eval(QStringLiteral("stringLength:"), {QStringLiteral("héllo")}).toDouble(), 5);
}

}  // namespace
