#pragma once
// The operator blocks of the Math category and a few others: arithmetic, random numbers,
// comparisons, logic, text functions, modulo, rounding, the math functions and the counter.
// Each reads its arguments through the interpreter's `arg`/`numarg` and answers at once; none
// yields. One Primitives object lives with each interpreter and holds the counter.

#include <QHash>
#include <QString>
#include <QVariant>

#include "program/Block.h"

class Interpreter;

class Primitives final {
public:
    explicit Primitives(Interpreter* owner) : interp(owner) {}

    void addPrimsTo(QHash<QString, Block::OpFunction>& table);

    // -1, 0 or 1: as numbers when both read as numbers, otherwise as lower-cased texts in the
    // locale's order.
    static int compare(const QVariant& a, const QVariant& b);
    // The remainder with the sign of the divisor; NaN for a divisor of 0.
    static double modulo(double a, double b);
    // Nearest whole number, halves upward.
    static double rounded(double x);
    // The named math function of x ("sin" in degrees, ...); 0 for an unknown name.
    static double computeFunction(const QString& name, double x);
    // A random number between the bounds: whole when both are whole, else real.
    static double randomBetween(double a, double b, bool bothWhole, double r);

    Interpreter* interp;
    qint32 counter = 0;

private:
    bool isWholeArg(Block* b, int i, double value) const;
};
