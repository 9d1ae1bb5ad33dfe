#pragma once
// What a virtual robot is doing and where it is: wheel speeds, servos, lights, buzzer, mode,
// threshold, and its world (World: arena, boxes, line track, pose). While its wheels turn the
// robot moves its pose on every frame; the pose is also brought up to date whenever a sensor is
// read or the wheels change, so readings never lag behind the commands.

#include <QString>
#include <array>
#include <functional>

#include "link/robots/LampColor.h"
#include "link/robots/World.h"

class RobotState {
public:
    // Wheel speed 255 moves a wheel this far per second (cm).
    static constexpr double fullSpeedCmPerSec = 30;

    RobotState();

    // Wheel speeds from -255 (backward) to 255 (forward), applied from `nowMs` on.
    void setWheels(int left, int right, qint64 nowMs);
    int leftSpeed() const { return left_; }
    int rightSpeed() const { return right_; }
    bool moving() const { return left_ != 0 || right_ != 0; }
    // Told when the wheels start or stop turning (a still robot needs no frames).
    std::function<void(bool moving)> movingChanged;
    // Brings the position up to `nowMs`.
    void advanceTo(qint64 nowMs);
    void place(double x, double y, double headingDeg, qint64 nowMs);
    double x() const { return world_.pose().x; }
    double y() const { return world_.pose().y; }
    // Degrees, 90 = towards +y.
    double heading() const { return world_.pose().heading; }

    World& world() { return world_; }
    const World& world() const { return world_; }

    // Distance from the front to the wall or box ahead (cm), as an ultrasonic sensor reads it.
    double distanceAhead() const { return world_.distanceAhead(); }
    // Whether a line sensor `lateralCm` to the right of the centre line sees black.
    bool seesLine(double lateralCm) const { return world_.seesLine(lateralCm); }

    // The rest is plain settings the commands change.
    QString mode = QStringLiteral("idle");
    std::array<int, 4> servo{{90, 90, 90, 90}};
    LampColor leftLight;
    LampColor rightLight;
    int lightLevel = 0;
    bool lightMode = false;
    int buzzerHz = 0;
    int volume = 5;
    int threshold = 0;
    // The last action that is neither driving nor a setting ("dance", "sing", ...).
    QString action;

    // One line for the log: "wheels 120/120 at (0,-80) heading 90, ...".
    QString describe() const;

private:
    int left_ = 0, right_ = 0;
    World world_;
    qint64 since_ = 0;
};
