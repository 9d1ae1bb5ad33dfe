#pragma once
// The direction sectors of the remotes, by the joystick's integer angle (0 right, 90 below the
// centre, -90 above, 180 left).
//
// Eight sectors of 45 degrees around 0, ±45, ±90, ±135 and 180, with integer bounds -157, -112,
// -67, -22, 23, 68, 113 and 158: each sector takes its lower bound and not its upper one, and
// the left sector takes both 180 and -180.
//
// Four sectors with bounds ±45 and ±135: right is -44…44, below 45…134, left 135…180 and
// -180…-135, above -134…-46. The angle -45 sits on the bound between above and right; it goes
// above, like the other truncated angles of (-46°, -45°] whose true direction lies on that side.

class RemoteSectors {
public:
    enum class Eight { Right, BelowRight, Below, BelowLeft, Left, AboveLeft, Above, AboveRight };
    enum class Four { Right, Below, Left, Above };

    static Eight eightWay(int angle);
    static Four fourWay(int angle);
};
