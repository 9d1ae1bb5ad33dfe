#pragma once
// The little flat world a virtual robot drives in, in centimetres with y pointing away from the
// user: a square arena walled on all sides, three boxes standing in it, a dark line track taped
// on the floor and a lamp in one corner. It holds the robot's pose and moves it by the wheels'
// ground speeds, a frame at a time; walls and boxes stop the robot's round body, which then
// slides along them or turns on the spot. A robot that is picked up turns its wheels in the air.
//
// The robot's sensors read it from the pose: the distance from the front to the nearest wall or
// box straight ahead, whether a point under the robot is on the line, the light where it
// stands, the sound around it, and whether it is lifted and tilted. Everything here is plain
// geometry, so a view can draw the same walls, boxes, track and robot.

#include <QList>
#include <QPointF>
#include <QRectF>

class World {
public:
    struct Pose {
        double x = 0;
        double y = 0;
        double heading = 90;  // degrees, counter-clockwise from +x; 90 faces +y
    };

    static constexpr double arenaSide = 300;
    static constexpr double bodyRadius = 6;
    static constexpr double wheelBase = 12;
    // The front sensors sit at the front of the body.
    static constexpr double sensorAhead = bodyRadius;
    static constexpr double lineHalfWidth = 1.5;
    // Movement is worked out in steps of at most this long, so a long gap cannot pass a box.
    static constexpr double maxStepSeconds = 0.016;

    // The standard layout, with the robot on the track facing along it.
    World();

    // The layout: the arena's floor, the boxes, the centre line of the closed track, the lamp.
    QRectF arena() const;
    const QList<QRectF>& obstacles() const { return obstacles_; }
    const QList<QPointF>& track() const { return track_; }
    QPointF lamp() const { return lamp_; }

    const Pose& pose() const { return pose_; }
    void place(const Pose& pose) { pose_ = pose; }
    static Pose startPose() { return Pose{0, -100, 90}; }

    // Moves the robot for `seconds` with the left and right wheels rolling at these ground speeds
    // (cm/s, negative backward).
    void drive(double leftCmPerSec, double rightCmPerSec, double seconds);

    // Distance (cm) from the front sensor to the nearest wall or box straight ahead.
    double distanceAhead() const;
    // The same, as if the robot faced `headingDeg` instead (a robot looking round before it turns).
    double distanceToward(double headingDeg) const;
    // Whether the robot's body fits at this point, clear of walls and boxes.
    bool fits(QPointF centre) const { return !blocked(centre.x(), centre.y()); }
    // Whether the floor `lateralCm` to the right of the front sensor is dark.
    bool seesLine(double lateralCm) const;
    bool onLine(QPointF p) const;
    // Brightness where the robot stands, 0 (dark) to 100 (under the lamp).
    int lightLevel() const;

    // Noise around the robot, 0 to 100, as a sound sensor would hear it.
    int soundLevel = 0;
    // Lifted off the floor (the wheels no longer move it) and how far it leans (degrees).
    bool pickedUp = false;
    double tiltDeg = 0;

private:
    bool blocked(double x, double y) const;
    void step(double vl, double vr, double seconds);

    QList<QRectF> obstacles_;
    QList<QPointF> track_;
    QPointF lamp_;
    Pose pose_ = startPose();
};
