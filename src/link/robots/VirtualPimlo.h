#pragma once
// The virtual Pimlo: bracket texts "{NAME[field]…}" of its blocks and its remote. Every command
// but CLEAR is answered with a bare value: "true" or "false" for the sensor queries, "ok"
// otherwise, after the sound or light has run where the command has a duration, and always in
// the order the commands came.

#include "link/robots/VirtualRobot.h"

class VirtualPimlo final : public VirtualRobot {
    Q_OBJECT
public:
    VirtualPimlo(VirtualCentral* central, const QString& name, const QString& identifier)
        : VirtualRobot(central, QStringLiteral("Pimlo"), name, identifier) {}

    static constexpr qint64 maxTimedMs = 30000;

    // Splits "{NAME[a][b]}" into NAME and its fields; false for any other text.
    static bool parse(const QString& text, QString& name, QStringList& fields);

protected:
    bool bracesFrameMessages() const override { return true; }
    void handleMessage(const QString& text) override;

private:
    // Returns false for a command the robot does not know; sets the reply value and delay.
    bool run(const QString& name, const QStringList& f, QString& value, qint64& extraMs);
    void turn(int code, int speed, const QString& source);
    void wheel(int which, int mode, int value);
    static qint64 millis(const QString& seconds);

    qint64 lastReplyDue_ = 0;
    quint64 soundGeneration_ = 0;
    quint64 lightGeneration_ = 0;
};
