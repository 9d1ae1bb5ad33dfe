#pragma once
// The texts of the Wendal (balance car) remote: one or two letters or one digit, sent unchanged.
// Directions: f above (forward), b below, l left, i right, and the pairs fi, fl, ib, lb; "s"
// stops. Buttons: avoid "2", follow "1", second follow "0", stay "s", up "5", down "4",
// light mode "3", light + "8", light - "7".

#include <QString>

class BalanceCommands {
public:
    static QString direction(int angle);
    static QString release();

    static constexpr int kLightMax = 9;
    // The light level after light + (step 1) or light - (step -1), within 0…9.
    static int stepLight(int level, int step);
};
