/*
 * Turns the knob's angle and a light step into what the balance car's remote sends and shows,
 * keeping no state of its own.
 */
#include "screens/remote/BalanceCommands.h"

#include <algorithm>

#include "screens/remote/RemoteSectors.h"

QString BalanceCommands::direction(int angle) {
    using E = RemoteSectors::Eight;
    switch (RemoteSectors::eightWay(angle)) {
    case E::Right: return QStringLiteral("i");
    case E::BelowRight: return QStringLiteral("ib");
    case E::Below: return QStringLiteral("b");
    case E::BelowLeft: return QStringLiteral("lb");
    case E::Left: return QStringLiteral("l");
    case E::AboveLeft: return QStringLiteral("fl");
    case E::Above: return QStringLiteral("f");
    case E::AboveRight: return QStringLiteral("fi");
    }
    // Reached only for a value outside the eight cases.
    return QStringLiteral("i");
}

QString BalanceCommands::release() { return QStringLiteral("s"); }

// The ends hold: 9 + 1 stays 9, 0 - 1 stays 0.
int BalanceCommands::stepLight(int level, int step) { return std::clamp(level + step, 0, kLightMax); }
