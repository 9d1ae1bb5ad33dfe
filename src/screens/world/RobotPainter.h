#pragma once
// Draws one virtual robot seen from above, in centimetres around its centre with its front up:
// the model's body art, and over it what its state shows — the lights in their colours, the
// Quillet's light ring, the Wendal's head light, the Gosmer's legs at its servos' angles, the
// Pimlo's buzzer as sound waves.

#include <QImage>
#include <QString>

#include "display/stage/Texture.h"

class QPainter;
class RobotState;

class RobotPainter final {
public:
    // The art covers this many centimetres across, its body circle the robot's round body.
    static constexpr double artCm = 14;

    // The symbol of a model's art ("WorldRobotTarvik", ...).
    static QString symbolOf(const QString& model);

    // The painter is in centimetres, the robot's centre at the origin, its front towards -y.
    static void draw(QPainter& painter, const QString& model, const RobotState& state, const Texture& body);

private:
    static void drawLegs(QPainter& painter, const RobotState& state);
    static void drawLamp(QPainter& painter, QPointF at, double radius, const QColor& lit, const QColor& off);
};
