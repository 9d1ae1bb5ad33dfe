#pragma once
// The virtual Tarvik: command objects of its blocks (40, 4, 1, 6, 21, 22, 5) and of its remote
// (2 drive, 3 mode, 5 stop). Line sensors are numbered 0 left, 1 middle, 2 right.

#include "link/robots/CommandObjectRobot.h"

class VirtualTarvik final : public CommandObjectRobot {
    Q_OBJECT
public:
    VirtualTarvik(VirtualCentral* central, const QString& name, const QString& identifier)
        : CommandObjectRobot(central, QStringLiteral("Tarvik"), name, identifier) {}

    // Longest timed move the robot accepts (ms).
    static constexpr qint64 maxTimedMs = 30000;

protected:
    Outcome command(int n, const QJsonObject& o) override;

private:
    // Wheel speeds for a direction code: 1 left, 2 right, 3 forward, 4 backward, 5 stop, and the
    // remote's diagonals 6 forward-left, 7 backward-left, 8 forward-right, 9 backward-right.
    static bool wheelsFor(int code, int speed, int& left, int& right);
};
