#pragma once
// The part the Tarvik and the Quillet share: both take JSON command objects {H, N, D1…, T} and
// answer a command that carries a serial with "{serial_value}" ("ok" for commands that report
// nothing). Remote-control objects carry no serial and get no answer.

#include <QJsonObject>

#include "link/robots/VirtualRobot.h"

class CommandObjectRobot : public VirtualRobot {
    Q_OBJECT
public:
    using VirtualRobot::VirtualRobot;

protected:
    // The outcome of one command: the reply value and how long after the delay it comes.
    struct Outcome {
        bool known = true;
        QString value = QStringLiteral("ok");
        qint64 extraMs = 0;
    };

    bool bracesFrameMessages() const override { return true; }
    bool jsonMessages() const override { return true; }
    void handleMessage(const QString& text) final;
    virtual Outcome command(int n, const QJsonObject& o) = 0;

    // Member D`i` as a number; a JSON string holding a number counts too.
    static double data(const QJsonObject& o, int i);
    // A speed as the robot's driver reads it: 0 … 255.
    static int speedOf(double v);
    // Drives at `left`/`right` for `ms` (0: until the next command), then stops.
    void driveFor(int left, int right, qint64 ms, const QString& what);
    QString yesNo(bool v) const { return v ? QStringLiteral("true") : QStringLiteral("false"); }

private:
    quint64 driveGeneration_ = 0;
};
