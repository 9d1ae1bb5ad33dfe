/*
 * Sorts a joystick angle in whole degrees, from -180 to 180 with positive angles below, into eight
 * or four directions.
 */
#include "screens/remote/RemoteSectors.h"

// Sectors span about 45 degrees: 22 is Right, 23 is BelowRight.
RemoteSectors::Eight RemoteSectors::eightWay(int angle) {
    if (angle >= -22 && angle < 23) return Eight::Right;
    if (angle >= 23 && angle < 68) return Eight::BelowRight;
    if (angle >= 68 && angle < 113) return Eight::Below;
    if (angle >= 113 && angle < 158) return Eight::BelowLeft;
    if (angle >= -157 && angle < -112) return Eight::AboveLeft;
    if (angle >= -112 && angle < -67) return Eight::Above;
    if (angle >= -67 && angle < -22) return Eight::AboveRight;
    return Eight::Left;  // 158…180 and -180…-158
}

// Exact diagonals go to one side: 45 is Below, -45 Above, 135 and -135 Left.
RemoteSectors::Four RemoteSectors::fourWay(int angle) {
    if (angle > -45 && angle < 45) return Four::Right;
    if (angle >= 45 && angle < 135) return Four::Below;
    if (angle > -135 && angle <= -45) return Four::Above;
    return Four::Left;  // 135…180 and -180…-135
}
