#pragma once
// What a virtual robot is doing and where it is: wheel speeds, servos, lights, buzzer, mode,
// threshold and a position in a small square arena with a black line down its middle. The
// position is brought up to date from the wheel speeds whenever it is read or the wheels
// change, so nothing runs per frame.

#include <QColor>
#include <QString>
#include <array>

class RobotState {
public:
    // The arena is a square of this side (cm), centred on the origin; the black line is x = 0.
    static constexpr double arenaSide = 300;
    static constexpr double lineHalfWidth = 1.5;
    // Wheel speed 255 moves a wheel this far per second (cm).
    static constexpr double fullSpeedCmPerSec = 30;
    static constexpr double wheelBase = 12;

    RobotState();

    // Wheel speeds from -255 (backward) to 255 (forward), applied from `nowMs` on.
    void setWheels(int left, int right, qint64 nowMs);
    int leftSpeed() const { return left_; }
    int rightSpeed() const { return right_; }
    bool moving() const { return left_ != 0 || right_ != 0; }
    // Brings the position up to `nowMs`.
    void advanceTo(qint64 nowMs);
    void place(double x, double y, double headingDeg, qint64 nowMs);
    double x() const { return x_; }
    double y() const { return y_; }
    // Degrees, 90 = towards +y.
    double heading() const { return heading_; }

    // Distance from the front to the wall ahead (cm), as an ultrasonic sensor reads it.
    double distanceAhead() const;
    // Whether a line sensor `lateralCm` to the right of the centre line sees black.
    bool seesLine(double lateralCm) const;

    // The rest is plain settings the commands change.
    QString mode = QStringLiteral("idle");
    std::array<int, 4> servo{{90, 90, 90, 90}};
    QColor leftLight = Qt::black;
    QColor rightLight = Qt::black;
    int lightLevel = 0;
    bool lightMode = false;
    int buzzerHz = 0;
    int volume = 5;
    int threshold = 0;
    bool pickedUp = false;
    // The last action that is neither driving nor a setting ("dance", "sing", ...).
    QString action;

    // One line for the log: "wheels 120/120 at (0,-80) heading 90, ...".
    QString describe() const;

private:
    int left_ = 0, right_ = 0;
    double x_ = 0, y_ = -100, heading_ = 90;
    qint64 since_ = 0;
};
