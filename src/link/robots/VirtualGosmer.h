#pragma once
// The virtual Gosmer: single characters. f, b, l, i drive and s stops; digits set the voice,
// dance, sing and the modes; 9/d, 0/e, 7/a, 8/c turn servos 1 to 4 up and down. No replies.

#include "link/robots/VirtualRobot.h"

class VirtualGosmer final : public VirtualRobot {
    Q_OBJECT
public:
    VirtualGosmer(VirtualCentral* central, const QString& name, const QString& identifier)
        : VirtualRobot(central, QStringLiteral("Gosmer"), name, identifier) {}

    static constexpr int driveSpeed = 160;
    static constexpr int servoStep = 10;

protected:
    void handleMessage(const QString& text) override;
};
