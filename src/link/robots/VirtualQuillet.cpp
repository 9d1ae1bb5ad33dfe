/*
 * Carries out numbered command objects on the shared robot state. command picks the case by
 * number, reads its arguments from the object, and returns an Outcome holding a reply value for
 * queries and a duration for timed commands. An unknown number or a bad direction or motor returns
 * a refusal before anything has changed. Driving goes through driveFor and lights through
 * setLight, where a generation number keeps an old timer from switching off a newer light.
 */
#include "link/robots/VirtualQuillet.h"

#include <algorithm>
#include <cmath>

// Returns false for an unknown direction and leaves left and right as they were, which lets the
// caller refuse the command before driving.
bool VirtualQuillet::wheelsFor(int code, int s, int& left, int& right) {
    switch (code) {
    case 1: left = -s, right = s; return true;
    case 2: left = s, right = -s; return true;
    case 3: left = s, right = s; return true;
    case 4: left = -s, right = -s; return true;
    default: return false;
    }
}

qint64 VirtualQuillet::millis(const QJsonObject& o) {
    // T is already in milliseconds. A missing T, or one that is not a JSON number, becomes NaN
    // here and then 0, which means no time limit.
    const double t = o.value("T").toDouble(std::nan(""));
    return std::isfinite(t) ? std::clamp<qint64>(qint64(t), 0, maxTimedMs) : 0;
}

void VirtualQuillet::setLight(const LampColor& c, qint64 ms) {
    state_.leftLight = state_.rightLight = c;
    // Counted up for untimed lights too, so a light set with 8 during a timed one from 7 is not
    // switched off when the older timer fires.
    const quint64 generation = ++lightGeneration_;
    understood(QStringLiteral("light %1%2").arg(c.name(), ms > 0 ? QStringLiteral(" for %1 ms").arg(ms) : QString()));
    if (ms <= 0) return;
    later(ms, [this, generation] {
        if (generation != lightGeneration_) return;
        state_.leftLight = state_.rightLight = LampColor();
        understood(QStringLiteral("light off"));
    });
}

VirtualQuillet::Outcome VirtualQuillet::command(int n, const QJsonObject& o) {
    Outcome out;
    int left = 0, right = 0;
    // Colour parts outside 0 to 255 are pulled to the nearest end, so 300 becomes 255.
    auto channel = [&](int i) { return std::clamp(int(data(o, i)), 0, 255); };
    switch (n) {
    case 2:
    case 3:
        if (!wheelsFor(int(data(o, 1)), speedOf(data(o, 2)), left, right)) return {false};
        // Command 2 runs for T milliseconds; 3 is the same move without an end, so a T in its
        // object is ignored.
        out.extraMs = n == 2 ? millis(o) : 0;
        driveFor(left, right, out.extraMs, QStringLiteral("move direction %1").arg(int(data(o, 1))));
        break;
    case 102:
        if (!wheelsFor(int(data(o, 1)), remoteSpeed, left, right)) return {false};
        driveFor(left, right, 0, QStringLiteral("remote direction %1").arg(int(data(o, 1))));
        break;
    case 4:
        driveFor(speedOf(data(o, 1)), speedOf(data(o, 2)), 0, QStringLiteral("wheel speeds"));
        break;
    case 1: {
        const int motor = int(data(o, 1));
        // The current speeds are read first so that setting one motor keeps the other running;
        // motor 0 stops both.
        left = state_.leftSpeed(), right = state_.rightSpeed();
        if (motor == 0) left = right = 0;
        else if (motor == 1) left = speedOf(data(o, 2));
        else if (motor == 2) right = speedOf(data(o, 2));
        else return {false};
        driveFor(left, right, 0, motor == 0 ? QStringLiteral("stop") : QStringLiteral("motor M%1").arg(motor));
        break;
    }
    case 5:
    case 100:
    case 110:
        // 5 and 110 also end a running mode, while 100 stops the wheels and leaves the mode set.
        if (n != 100) state_.mode = QStringLiteral("idle");
        driveFor(0, 0, 0, n == 5 ? QStringLiteral("program start") : QStringLiteral("stop"));
        break;
    case 101: {
        const int m = int(data(o, 1));
        // 1 is tracking and 2 is avoid; other values, 0 included, select follow.
        state_.mode = m == 2 ? QStringLiteral("avoid") : m == 1 ? QStringLiteral("tracking") : QStringLiteral("follow");
        understood(QStringLiteral("mode ") + state_.mode);
        break;
    }
    case 7:
        out.extraMs = millis(o);
        setLight(LampColor(channel(2), channel(3), channel(4)), out.extraMs);
        break;
    case 8:
        setLight(LampColor(channel(2), channel(3), channel(4)), 0);
        break;
    case 105:
        // Only 1 raises the level; other values lower it, within 0 to 9.
        state_.lightLevel = std::clamp(state_.lightLevel + (int(data(o, 1)) == 1 ? 1 : -1), 0, 9);
        understood(QStringLiteral("brightness %1").arg(state_.lightLevel));
        break;
    case 104:
        state_.threshold = int(data(o, 1));
        understood(QStringLiteral("threshold %1").arg(state_.threshold));
        break;
    case 21:
        state_.advanceTo(now());
        // Argument 2 asks for the distance, rounded to a whole number; otherwise the answer is yes
        // or no to an obstacle nearer than 20, so exactly 20 is a no.
        if (int(data(o, 1)) == 2) out.value = QString::number(qRound(state_.distanceAhead()));
        else out.value = yesNo(state_.distanceAhead() < 20);
        understood(QStringLiteral("obstacle query: ") + out.value);
        break;
    case 22:
        state_.advanceTo(now());
        out.value = yesNo(state_.seesLine(0));
        understood(QStringLiteral("line query: ") + out.value);
        break;
    case 23:
        out.value = yesNo(state_.world().pickedUp);
        understood(QStringLiteral("pick-up query: ") + out.value);
        break;
    default:
        return {false};
    }
    return out;
}
