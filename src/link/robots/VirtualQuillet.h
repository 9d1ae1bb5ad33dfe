#pragma once
// The virtual Quillet: command objects of its blocks (2, 3, 4, 1, 7, 8, 21, 22, 23, 5, 110) and
// of its remote and dialogs (102 drive, 100 stop, 101 mode, 8 light, 105 brightness,
// 104 threshold).

#include "link/robots/CommandObjectRobot.h"

class VirtualQuillet final : public CommandObjectRobot {
    Q_OBJECT
public:
    VirtualQuillet(VirtualCentral* central, const QString& name, const QString& identifier)
        : CommandObjectRobot(central, QStringLiteral("Quillet"), name, identifier) {}

    static constexpr qint64 maxTimedMs = 30000;
    // The remote drives at this speed.
    static constexpr int remoteSpeed = 200;

protected:
    Outcome command(int n, const QJsonObject& o) override;

private:
    // 1 turn left, 2 turn right, 3 forward, 4 backward.
    static bool wheelsFor(int code, int speed, int& left, int& right);
    static qint64 millis(const QJsonObject& o);
    void setLight(const LampColor& c, qint64 ms);

    quint64 lightGeneration_ = 0;
};
