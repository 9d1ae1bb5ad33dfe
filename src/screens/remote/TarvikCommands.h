#pragma once
// The texts of the Tarvik remote: command objects without the serial member.
//   drive  {"N":2,"D1":direction,"D2":speed}   release {"N":2,"D1":5,"D2":0}
//   avoid  {"N":3,"D1":2}   tracking {"N":3,"D1":1}   stop {"N":5}

#include <QString>

class TarvikCommands {
public:
    // D1 by angle: 2 right, 9 below right, 4 below, 7 below left, 1 left, 6 above left,
    // 3 above (forward), 8 above right.
    static int directionCode(int angle);
    // D2 = 100 + 15 × (level + 1), at most 255.
    static int speedValue(unsigned level);

    static QString drive(int angle, unsigned level);
    static QString release();
    static QString avoid();
    static QString tracking();
    static QString stop();
};
