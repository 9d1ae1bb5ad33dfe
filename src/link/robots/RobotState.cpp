/*
 * Integrates the wheel speeds into the pose up to a given time, and calls back when the robot
 * starts or stops.
 */
#include "link/robots/RobotState.h"

#include <QtMath>
#include <algorithm>

RobotState::RobotState() = default;

void RobotState::setWheels(int left, int right, qint64 nowMs) {
    // The time up to now belongs to the old speeds, so it is driven before they change.
    advanceTo(nowMs);
    const bool was = moving();
    left_ = std::clamp(left, -255, 255);
    right_ = std::clamp(right, -255, 255);
    if (was != moving() && movingChanged) movingChanged(moving());
}

void RobotState::place(double x, double y, double headingDeg, qint64 nowMs) {
    world_.place(World::Pose{x, y, headingDeg});
    since_ = nowMs;
}

void RobotState::advanceTo(qint64 nowMs) {
    const double dt = std::max<qint64>(0, nowMs - since_) / 1000.0;
    // An older time gives dt 0 and leaves since_ alone, so no stretch is driven twice.
    since_ = std::max(since_, nowMs);
    world_.drive(left_ / 255.0 * fullSpeedCmPerSec, right_ / 255.0 * fullSpeedCmPerSec, dt);
}

QString RobotState::describe() const {
    return QStringLiteral("wheels %1/%2 at (%3,%4) heading %5, mode %6")
        .arg(left_)
        .arg(right_)
        .arg(qRound(x()))
        .arg(qRound(y()))
        .arg(qRound(heading()))
        .arg(mode);
}
