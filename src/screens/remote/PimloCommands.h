#pragma once
// The bracket texts of the Pimlo remote.
//   drive        {TURNS[d][255][m]}: d 1 forward, 2 backward, 3 left, 4 right; m 2 joystick, 1 tilt
//   stop         {TURNS[0][255][0]}  (after a release, and in the tilt dead zone)
//   tilt off     {TURN[0][255]}
//   modes        {KEY[2]} avoid, {KEY[1]} tracking, {KEY[3]} follow, {KEY[4]} explore
//   horn         {BEEPS[661][0.25]}   clear {CLEAR[0]}   threshold {Tvalue[n]}

#include <QString>

class PimloCommands {
public:
    enum class Source { Joystick, Accelerometer };

    // d by angle: 4 right, 2 below, 3 left, 1 above.
    static unsigned directionCode(int angle);

    static QString drive(int angle, Source source);
    static QString stop();
    static QString tiltOff();
    static QString avoid();
    static QString tracking();
    static QString follow();
    static QString explore();
    static QString horn();
    static QString clear();
    static QString threshold(unsigned value);
};
