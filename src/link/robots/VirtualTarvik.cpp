/*
 * Turns numbered command objects into wheel speeds, a mode, a servo angle or a sensor reading.
 * Drive commands work out a left and right speed and pass both to driveFor, while queries put
 * their answer in the outcome's value. An unknown command number or direction code gives a false
 * outcome before any state is changed.
 */
#include "link/robots/VirtualTarvik.h"

#include <algorithm>
#include <cmath>

// Turns spin the wheels in opposite directions, and diagonals halve one side with integer
// division, so code 6 at speed 75 gives 37 and 75. An unknown code leaves both outputs untouched.
bool VirtualTarvik::wheelsFor(int code, int s, int& left, int& right) {
    switch (code) {
    case 1: left = -s, right = s; return true;
    case 2: left = s, right = -s; return true;
    case 3: left = s, right = s; return true;
    case 4: left = -s, right = -s; return true;
    case 5: left = 0, right = 0; return true;
    case 6: left = s / 2, right = s; return true;
    case 7: left = -s / 2, right = -s; return true;
    case 8: left = s, right = s / 2; return true;
    case 9: left = -s, right = -s / 2; return true;
    default: return false;
    }
}

VirtualTarvik::Outcome VirtualTarvik::command(int n, const QJsonObject& o) {
    Outcome out;
    int left = 0, right = 0;
    switch (n) {
    case 2:  // remote drive
    case 40:
        if (!wheelsFor(int(data(o, 1)), speedOf(data(o, 2)), left, right)) return {false};
        driveFor(left, right, 0, QStringLiteral("drive direction %1").arg(int(data(o, 1))));
        break;
    case 4: {
        if (!wheelsFor(int(data(o, 1)), speedOf(data(o, 2)), left, right)) return {false};
        const double t = o.value("T").toDouble();
        // T is cut to whole seconds before scaling: 2.9 becomes 2000 ms, 45 is capped at 30000 and
        // a negative time becomes 0.
        const qint64 ms = std::isfinite(t) ? std::clamp<qint64>(qint64(t) * 1000, 0, maxTimedMs) : 0;
        driveFor(left, right, ms, QStringLiteral("drive direction %1").arg(int(data(o, 1))));
        out.extraMs = ms;
        break;
    }
    case 1: {
        const int select = int(data(o, 1)), dir = int(data(o, 2));
        const int speed = dir == 0 ? 0 : (dir == 2 ? -1 : 1) * speedOf(data(o, 3));
        // Starting from the current speeds lets a wheel that is not selected keep turning as it
        // was.
        left = state_.leftSpeed(), right = state_.rightSpeed();
        if (select == 0 || select == 1) left = speed;
        if (select == 0 || select == 2) right = speed;
        driveFor(left, right, 0, QStringLiteral("motors %1").arg(select == 0 ? "both" : select == 1 ? "left" : "right"));
        break;
    }
    case 3:
        state_.mode = int(data(o, 1)) == 2 ? QStringLiteral("avoid") : QStringLiteral("tracking");
        understood(QStringLiteral("mode ") + state_.mode);
        break;
    case 5:
        state_.mode = QStringLiteral("idle");
        driveFor(0, 0, 0, QStringLiteral("stop everything"));
        break;
    case 6:
        state_.servo[0] = std::clamp(int(data(o, 1)), 0, 180);
        understood(QStringLiteral("servo at %1 degrees").arg(state_.servo[0]));
        break;
    case 21:
        state_.advanceTo(now());
        // Rounding affects only the number: 19.6 is reported as 20 yet still counts as nearer than
        // 20.
        if (int(data(o, 1)) == 2) out.value = QString::number(qRound(state_.distanceAhead()));
        else out.value = yesNo(state_.distanceAhead() < 20);
        understood(QStringLiteral("ultrasonic query: ") + out.value);
        break;
    case 22: {
        state_.advanceTo(now());
        const int sensor = int(data(o, 1));
        // Negative offsets lie to the left. The line reaches 1.5 cm either side of its centre, so
        // a robot centred along a straight stretch sees it only with the middle sensor.
        out.value = yesNo(state_.seesLine(sensor == 0 ? -2 : sensor == 2 ? 2 : 0));
        understood(QStringLiteral("line sensor %1: %2").arg(sensor).arg(out.value));
        break;
    }
    default:
        return {false};
    }
    return out;
}
