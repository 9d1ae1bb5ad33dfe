#pragma once
// The joystick's place in words, for a screen reader: one of eight directions, or the centre.

#include <QString>

class DirectionWords {
public:
    // `angle` in degrees as the joystick gives it (0 right, 90 below, -90 above, 180 left);
    // `away` is false while the knob sits at home. Translated.
    static QString of(int angle, bool away);
};
