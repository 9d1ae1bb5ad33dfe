/*
 * Each call to steer checks who is in control, picks wheel speeds for the mode from the world's
 * distances and line sensors, and sets them on the robot. The speeds are remembered for the next
 * call, which takes a difference as the user's doing. Turn direction and line side also carry over
 * between frames, so an instance shared between robots would mix them up.
 */
#include "link/robots/AutoPilot.h"

#include <algorithm>

bool AutoPilot::drives(const QString& mode) {
    return mode == QLatin1String("avoid") || mode == QLatin1String("explore") || mode == QLatin1String("tracking") ||
           mode == QLatin1String("follow") || mode == QLatin1String("second follow");
}

void AutoPilot::steer(RobotState& robot, qint64 nowMs) {
    if (!drives(robot.mode)) {
        letGo();
        return;
    }
    if (engaged_ && (robot.leftSpeed() != left_ || robot.rightSpeed() != right_)) {
        robot.mode = QStringLiteral("idle");
        // letGo leaves the wheels alone, so the user's speeds stay in force.
        letGo();
        return;
    }
    robot.advanceTo(nowMs);
    const World& world = robot.world();
    int left = 0, right = 0;
    if (robot.mode == QLatin1String("tracking")) track(world, left, right);
    else if (robot.mode.contains(QLatin1String("follow"))) follow(world, left, right);
    else avoid(world, left, right);
    robot.setWheels(left, right, nowMs);
    engaged_ = true;
    // Read back rather than copied from left and right, because setWheels clamps and a clamped
    // value would look like a user's command.
    left_ = robot.leftSpeed();
    right_ = robot.rightSpeed();
}

void AutoPilot::letGo() {
    engaged_ = false;
    turning_ = 0;
}

double AutoPilot::freeAhead(const World& world) {
    const double h = world.pose().heading;
    return std::min({world.distanceToward(h), world.distanceToward(h + 25), world.distanceToward(h - 25)});
}

void AutoPilot::avoid(const World& world, int& left, int& right) {
    const double free = freeAhead(world);
    // The gap between the two limits prevents dithering: turning starts at 19 cm, goes on at 30
    // and ends at 36.
    if (turning_ != 0 && free > clearCm) turning_ = 0;
    if (turning_ == 0 && free < avoidCm) {
        const double h = world.pose().heading;
        turning_ = world.distanceToward(h + 60) >= world.distanceToward(h - 60) ? 1 : -1;
    }
    if (turning_ == 0) {
        left = right = cruiseSpeed;
        return;
    }
    left = -turning_ * turnSpeed;
    right = turning_ * turnSpeed;
}

void AutoPilot::track(const World& world, int& left, int& right) {
    const bool l = world.seesLine(-2), c = world.seesLine(0), r = world.seesLine(2);
    if (l && !r) {
        lineSide_ = 1;
        left = trackSpeed / 5, right = trackSpeed;
    } else if (r && !l) {
        lineSide_ = -1;
        left = trackSpeed, right = trackSpeed / 5;
    } else if (c || (l && r)) {
        // Both outer sensors dark also counts as straight on, and lineSide_ keeps its value.
        left = right = trackSpeed;
    } else {
        // Lost: turn on the spot towards where the line was last.
        left = -lineSide_ * searchSpeed;
        right = lineSide_ * searchSpeed;
    }
}

void AutoPilot::follow(const World& world, int& left, int& right) {
    const double d = freeAhead(world);
    int v = 0;
    // 10 cm gives -100, 15 gives 0, 50 gives 120 and 80 gives 0 again.
    if (d < followNearCm) v = -100;
    else if (d > followFarCm && d < followRangeCm) v = 120;
    left = right = v;
}
