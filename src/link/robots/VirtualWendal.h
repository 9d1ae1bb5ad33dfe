#pragma once
// The virtual Wendal, a self-balancing car: texts of one or two characters. Letters drive
// (f, b, l, i and the pairs fi, fl, ib, lb; s stays), digits pick a mode or change the light.
// It sends no replies.

#include "link/robots/VirtualRobot.h"

class VirtualWendal final : public VirtualRobot {
    Q_OBJECT
public:
    VirtualWendal(VirtualCentral* central, const QString& name, const QString& identifier)
        : VirtualRobot(central, QStringLiteral("Wendal"), name, identifier) {}

    static constexpr int driveSpeed = 180;

protected:
    void handleMessage(const QString& text) override;
};
