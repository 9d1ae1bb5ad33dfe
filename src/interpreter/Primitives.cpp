/*
 * Fills the interpreter's operation table with functions that answer straight from a block's
 * arguments. An entry fetches its operands through arg or numarg when its block runs, then
 * computes inline or hands them to the static helpers, which take plain values and need no running
 * program. The counter entries and the random one capture this Primitives object rather than just
 * the interpreter, so it has to live as long as the table does.
 */
#include "interpreter/Primitives.h"

#include <QCollator>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

#include "program/BlockArg.h"
#include "interpreter/Interpreter.h"
#include "interpreter/Random.h"
#include "text/NumberText.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kLn10 = 2.302585092994046;
constexpr int kMaxText = 10240;

// NaN fails both comparisons and the infinities fail one, so none of them counts as in range.
bool inInt32(double x) { return x >= -2147483648.0 && x <= 2147483647.0; }

const QCollator& collator() {
    static const QCollator c;
    return c;
}
}  // namespace

int Primitives::compare(const QVariant& a, const QVariant& b) {
    // NaN is the sign that a value does not read as a number. One such operand is enough to have
    // both compared as texts, so 10 against "abc" compares "10" with "abc".
    const double x = Interpreter::asNumber(a);
    const double y = Interpreter::asNumber(b);
    if (std::isnan(x) || std::isnan(y)) {
        const QString s = NumberText::toText(a).toLower();
        const QString t = NumberText::toText(b).toLower();
        if (s == t) return 0;
        const int c = collator().compare(s, t);
        // The collator promises only the sign of its answer, so it is narrowed here to exactly -1,
        // 0 or 1.
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

double Primitives::modulo(double a, double b) {
    // fmod takes the sign of the dividend, so a result whose sign differs from the divisor's is
    // shifted by one divisor: for -7 and 3, fmod gives -1, -1 / 3 is negative, and -1 + 3 = 2.
    // With a divisor of 0 fmod gives NaN, the test is false and NaN is returned.
    double r = std::fmod(a, b);
    if (r / b < 0) r += b;
    return r;
}

// Differs from std::round for negative halves: -2.5 becomes floor(-2.0) = -2, not -3.
double Primitives::rounded(double x) { return std::floor(x + 0.5); }

double Primitives::computeFunction(const QString& f, double x) {
    if (f == QLatin1String("abs")) return std::fabs(x);
    if (f == QLatin1String("floor")) return std::floor(x);
    if (f == QLatin1String("ceiling")) return std::ceil(x);
    // Cuts toward zero, unlike floor: fmod keeps the sign, so -2.7 loses -0.7 and gives -2.
    if (f == QLatin1String("int")) return x - std::fmod(x, 1.0);
    if (f == QLatin1String("sqrt")) return std::sqrt(x);
    if (f == QLatin1String("sin")) return std::sin(kPi * x / 180);
    if (f == QLatin1String("cos")) return std::cos(kPi * x / 180);
    if (f == QLatin1String("tan")) return std::tan(kPi * x / 180);
    if (f == QLatin1String("asin")) return std::asin(x) * 180 / kPi;
    if (f == QLatin1String("acos")) return std::acos(x) * 180 / kPi;
    if (f == QLatin1String("atan")) return std::atan(x) * 180 / kPi;
    if (f == QLatin1String("ln")) return std::log(x);
    if (f == QLatin1String("log")) return std::log(x) / kLn10;
    if (f == QLatin1String("e ^")) return std::exp(x);
    if (f == QLatin1String("10 ^")) return std::pow(10.0, x);
    return 0;
}

double Primitives::randomBetween(double a, double b, bool bothWhole, double r) {
    const double low = std::min(a, b), high = std::max(a, b);
    if (low == high) return low;
    // The added 1 makes the upper bound reachable, as r stays below 1: for 1 to 10, r = 0 gives 1
    // and r = 0.99 gives 1 + floor(9.9) = 10.
    if (bothWhole) return low + std::floor(r * (high + 1 - low));
    return low + r * (high - low);
}

bool Primitives::isWholeArg(Block* b, int i, double value) const {
    const Block::Arg a = b->getNormalizedArg(i);
    if (a.slot) {
        // A slot holding the text "1.0" counts as not whole although its value is 1, so writing a
        // decimal point asks for real numbers. An argument without a slot is judged by its value
        // alone.
        const QString text = NumberText::toText(a.slot->argValue);
        return !text.contains(QLatin1Char('.')) && value == std::trunc(value) && inInt32(value);
    }
    return value == std::trunc(value) && inInt32(value);
}

void Primitives::addPrimsTo(QHash<QString, Block::OpFunction>& t) {
    Interpreter* in = interp;
    t.insert(QStringLiteral("+"), [in](Block* b) { return QVariant(in->numarg(b, 0) + in->numarg(b, 1)); });
    t.insert(QStringLiteral("-"), [in](Block* b) { return QVariant(in->numarg(b, 0) - in->numarg(b, 1)); });
    t.insert(QStringLiteral("*"), [in](Block* b) { return QVariant(in->numarg(b, 0) * in->numarg(b, 1)); });
    t.insert(QStringLiteral("/"), [in](Block* b) { return QVariant(in->numarg(b, 0) / in->numarg(b, 1)); });
    t.insert(QStringLiteral("randomFrom:to:"), [this, in](Block* b) {
        const double a = in->numarg(b, 0), c = in->numarg(b, 1);
        // A single bound that is not whole makes the draw a real number.
        const bool whole = isWholeArg(b, 0, a) && isWholeArg(b, 1, c);
        return QVariant(randomBetween(a, c, whole, Random::uniform()));
    });
    t.insert(QStringLiteral("<"), [in](Block* b) { return QVariant(compare(in->arg(b, 0), in->arg(b, 1)) < 0); });
    t.insert(QStringLiteral("="), [in](Block* b) { return QVariant(compare(in->arg(b, 0), in->arg(b, 1)) == 0); });
    t.insert(QStringLiteral(">"), [in](Block* b) { return QVariant(compare(in->arg(b, 0), in->arg(b, 1)) > 0); });
    t.insert(QStringLiteral("&"), [in](Block* b) {
        const QVariant first = in->arg(b, 0);
        // The second argument is evaluated only when the first is true, and the deciding operand
        // itself is returned, not converted to a Boolean. The "|" entry mirrors this.
        return Interpreter::isTrue(first) ? in->arg(b, 1) : first;
    });
    t.insert(QStringLiteral("|"), [in](Block* b) {
        const QVariant first = in->arg(b, 0);
        return Interpreter::isTrue(first) ? first : in->arg(b, 1);
    });
    t.insert(QStringLiteral("not"), [in](Block* b) { return QVariant(!Interpreter::isTrue(in->arg(b, 0))); });
    t.insert(QStringLiteral("abs"), [in](Block* b) { return QVariant(std::fabs(in->numarg(b, 0))); });
    t.insert(QStringLiteral("sqrt"), [in](Block* b) { return QVariant(std::sqrt(in->numarg(b, 0))); });
    t.insert(QStringLiteral("concatenate:with:"), [in](Block* b) {
        QString s = NumberText::toText(in->arg(b, 0)) + NumberText::toText(in->arg(b, 1));
        if (s.size() > kMaxText) s.truncate(kMaxText);
        return QVariant(s);
    });
    t.insert(QStringLiteral("letter:of:"), [in](Block* b) {
        const double pos = in->numarg(b, 0);
        const QString s = NumberText::toText(in->arg(b, 1));
        // Positions count from 1 and fractions are cut: 1.9 gives index 0, the first letter, while
        // 0 gives -1 and so an empty text.
        const double i = std::trunc(pos - 1);
        // Written as a negated test so that NaN is caught too. The range has to be checked before
        // the cast, because converting an out-of-range double to an integer is undefined.
        if (!(i >= 0) || i >= s.size()) return QVariant(QString());
        return QVariant(QString(s.at(static_cast<qsizetype>(i))));
    });
    t.insert(QStringLiteral("stringLength:"),
             [in](Block* b) { return QVariant(static_cast<double>(NumberText::toText(in->arg(b, 0)).size())); });
    t.insert(QStringLiteral("%"), [in](Block* b) { return QVariant(modulo(in->numarg(b, 0), in->numarg(b, 1))); });
    t.insert(QStringLiteral("rounded"), [in](Block* b) { return QVariant(rounded(in->numarg(b, 0))); });
    t.insert(QStringLiteral("computeFunction:of:"), [in](Block* b) {
        const QString name = NumberText::toText(in->arg(b, 0));
        return QVariant(computeFunction(name, in->numarg(b, 1)));
    });
    // One counter serves all blocks run through this table; it is answered as a double like the
    // other numeric results.
    t.insert(QStringLiteral("COUNT"), [this](Block*) { return QVariant(static_cast<double>(counter)); });
    t.insert(QStringLiteral("INCR_COUNT"), [this](Block*) {
        ++counter;
        return QVariant();
    });
    t.insert(QStringLiteral("CLR_COUNT"), [this](Block*) {
        counter = 0;
        return QVariant();
    });
    // These operations answer an invalid QVariant and do nothing else, but still have an entry in
    // the table.
    const Block::OpFunction nothing = [](Block*) { return QVariant(); };
    for (const char* op : {"createCloneOf", "deleteClone", "whenCloned", "NOOP"}) t.insert(QLatin1String(op), nothing);
}
