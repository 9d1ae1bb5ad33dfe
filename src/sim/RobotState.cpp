/*
 * Moves a two-wheeled robot by dead reckoning. setWheels first brings the pose up to the given
 * time with the old speeds and then stores the new ones, so each stretch of time is driven at the
 * speeds that held in it. distanceAhead, seesLine and describe use the pose as last computed, so
 * advanceTo must run before them for a current answer.
 */
#include "sim/RobotState.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

RobotState::RobotState() = default;

void RobotState::setWheels(int left, int right, qint64 nowMs) {
    advanceTo(nowMs);
    left_ = std::clamp(left, -255, 255);
    right_ = std::clamp(right, -255, 255);
}

void RobotState::place(double x, double y, double headingDeg, qint64 nowMs) {
    x_ = x;
    y_ = y;
    heading_ = headingDeg;
    since_ = nowMs;
}

void RobotState::advanceTo(qint64 nowMs) {
    const double dt = std::max<qint64>(0, nowMs - since_) / 1000.0;
    since_ = std::max(since_, nowMs);
    // since_ has already moved on, so time spent standing is not driven once the wheels start.
    if (dt <= 0 || !moving()) return;
    const double vl = left_ / 255.0 * fullSpeedCmPerSec;
    const double vr = right_ / 255.0 * fullSpeedCmPerSec;
    const double v = (vl + vr) / 2;
    const double w = (vr - vl) / wheelBase;  // radians per second, counter-clockwise
    const double h = qDegreesToRadians(heading_);
    double nx, ny, nh;
    if (std::abs(w) < 1e-9) {
        nx = x_ + v * dt * std::cos(h);
        ny = y_ + v * dt * std::sin(h);
        nh = h;
    } else {
        // Wheels 0 and 255 give v = 15 and w = 30 / 12 = 2.5, so r = 6: the robot circles its
        // standing left wheel.
        const double r = v / w;
        nh = h + w * dt;
        nx = x_ + r * (std::sin(nh) - std::sin(h));
        ny = y_ - r * (std::cos(nh) - std::cos(h));
    }
    // The walls stop the robot; it keeps turning on the spot.
    const double half = arenaSide / 2 - 5;
    x_ = std::clamp(nx, -half, half);
    y_ = std::clamp(ny, -half, half);
    heading_ = std::fmod(qRadiansToDegrees(nh), 360.0);
    // fmod keeps the sign, so -30 becomes 330.
    if (heading_ < 0) heading_ += 360;
}

double RobotState::distanceAhead() const {
    const double h = qDegreesToRadians(heading_);
    const double dx = std::cos(h), dy = std::sin(h);
    const double half = arenaSide / 2;
    double best = arenaSide * 2;
    if (dx > 1e-9) best = std::min(best, (half - x_) / dx);
    if (dx < -1e-9) best = std::min(best, (-half - x_) / dx);
    if (dy > 1e-9) best = std::min(best, (half - y_) / dy);
    if (dy < -1e-9) best = std::min(best, (-half - y_) / dy);
    return std::max(0.0, best - 5);  // the sensor sits 5 cm ahead of the centre
}

bool RobotState::seesLine(double lateralCm) const {
    const double h = qDegreesToRadians(heading_);
    // 5 cm ahead of the centre, `lateralCm` to the right of the direction of travel.
    const double px = x_ + 5 * std::cos(h) + lateralCm * std::sin(h);
    // Only x matters for a line along x = 0: at x = 0 with heading 90, a sensor 2 to the right has
    // px = 2 and misses it.
    return std::abs(px) <= lineHalfWidth;
}

QString RobotState::describe() const {
    return QStringLiteral("wheels %1/%2 at (%3,%4) heading %5, mode %6")
        .arg(left_)
        .arg(right_)
        .arg(qRound(x_))
        .arg(qRound(y_))
        .arg(qRound(heading_))
        .arg(mode);
}
