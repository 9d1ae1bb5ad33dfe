#pragma once
// The one-character texts of the Gosmer remote, sent unchanged once per press.
//   forward "f", backward "b", left "l", right "i", stop "s", voice + "4", voice - "5",
//   dance "2", sing "1", avoid "3", follow "6"
//   servo 1…4, angle +: "9" "0" "7" "8"; angle -: "d" "e" "a" "c"

#include <QString>

class GosmerCommands {
public:
    static constexpr unsigned kServos = 4;
    // Empty for a servo outside 1…4.
    static QString angleUp(unsigned servo);
    static QString angleDown(unsigned servo);
};
