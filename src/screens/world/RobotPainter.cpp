/*
 * Paints a robot in layers, so the order of the steps matters: legs or light ring first, the body
 * over them, then the lamps and the sound waves on top. The model picks which parts are drawn, and
 * the state supplies their colours, levels and angles. An invalid colour stands for a lamp that is
 * off, which drawLamp paints plainly in its off colour. The painter's hints, pen and brush are
 * left changed for the caller.
 */
#include "screens/world/RobotPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>

#include "display/Globals.h"
#include "link/robots/RobotState.h"

namespace {
// The painter's colour of a lamp.
QColor lamp(const LampColor& c) { return QColor::fromRgba(c.argb()); }
const QColor kNavy(0x22, 0x33, 0x5c);
const QColor kOffLamp(0x2d, 0x43, 0x72);
const QColor kYellow(0xff, 0xd2, 0x4a);

// Black counts as off, as does an invalid colour; alpha plays no part.
bool lit(const QColor& c) { return c.isValid() && (c.red() | c.green() | c.blue()) != 0; }

// A lamp brightened by a level from 0 (dim) to 9 (full): never fully dark while it is on.
QColor atLevel(QColor c, int level) {
    // Level 9 gives a factor of 1 and so the colour itself. Level 0 gives 0.45, which turns a full
    // red channel into 0.45 + 0.55 × 0.2 = 0.56; levels outside 0 to 9 are clamped.
    const double k = 0.45 + 0.55 * std::clamp(level, 0, 9) / 9.0;
    return QColor::fromRgbF(c.redF() * k + (1 - k) * 0.2, c.greenF() * k + (1 - k) * 0.2, c.blueF() * k + (1 - k) * 0.25);
}
}  // namespace

QString RobotPainter::symbolOf(const QString& model) { return QStringLiteral("WorldRobot") + model; }

void RobotPainter::drawLamp(QPainter& p, QPointF at, double r, const QColor& on, const QColor& off) {
    p.setPen(Qt::NoPen);
    if (!lit(on)) {
        p.setBrush(off);
        p.drawEllipse(at, r, r);
        return;
    }
    // Three layers: a halo fading out at 3.2 radii, the lamp itself, and a small highlight towards
    // the upper left.
    QRadialGradient glow(at, r * 3.2);
    QColor halo = on;
    halo.setAlphaF(0.55);
    glow.setColorAt(0, halo);
    halo.setAlphaF(0);
    glow.setColorAt(1, halo);
    p.setBrush(glow);
    p.drawEllipse(at, r * 3.2, r * 3.2);
    p.setBrush(on);
    p.drawEllipse(at, r, r);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(at + QPointF(-r * 0.3, -r * 0.3), r * 0.35, r * 0.35);
}

void RobotPainter::drawLegs(QPainter& p, const RobotState& s) {
    // Servos 1 to 4: front left, front right, back left, back right; 90 degrees is the rest.
    struct Leg {
        QPointF hip;
        double restDeg;  // screen angle of the leg at rest, clockwise from +x
    };
    static const Leg legs[4] = {{{-2.6, -1.4}, 215}, {{2.6, -1.4}, 325}, {{-2.6, 3.6}, 145}, {{2.6, 3.6}, 35}};
    QPen pen(QColor(0x6b, 0x4f, 0xd1), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (int i = 0; i < 4; ++i) {
        // The sign mirrors left and right: a servo at 120 turns the front left leg from 215 to 233
        // degrees and the front right one from 325 to 307, both towards the front.
        const double swing = (s.servo[size_t(i)] - 90) * 0.6 * (i % 2 == 0 ? 1 : -1);
        const double a = qDegreesToRadians(legs[i].restDeg + swing);
        const QPointF knee = legs[i].hip + QPointF(std::cos(a), std::sin(a)) * 3.4;
        // The lower leg bends by 0.6 radians, about 34 degrees, with the sign chosen per leg so
        // that at rest it points almost straight out sideways: 215 becomes about 181, and 35 about
        // 1.
        const double b = a + (i % 2 == 0 ? -0.6 : 0.6) * (i < 2 ? 1 : -1);
        const QPointF foot = knee + QPointF(std::cos(b), std::sin(b)) * 2.4;
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{legs[i].hip, knee, foot});
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        p.drawEllipse(knee, 0.9, 0.9);
    }
}

void RobotPainter::draw(QPainter& p, const QString& model, const RobotState& s, const Texture& body) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (model == Globals::Gosmer) drawLegs(p, s);
    if (model == Globals::Quillet) {
        // The ring around the body: twelve lamps in the light's colour.
        const QColor on = lit(lamp(s.leftLight)) ? atLevel(lamp(s.leftLight), s.lightLevel) : QColor();
        for (int i = 0; i < 12; ++i) {
            const double a = qDegreesToRadians(i * 30.0);
            drawLamp(p, QPointF(std::cos(a), std::sin(a)) * 6.6, 0.62, on, kOffLamp);
        }
    }
    const double half = artCm / 2;
    if (!body.isNull()) {
        const QPixmap pixmap = body.pixmap();
        // The whole pixmap is fitted to the art's square in centimetres, whatever its size in
        // pixels.
        p.drawPixmap(QRectF(-half, -half, artCm, artCm), pixmap, QRectF(pixmap.rect()));
    }
    else {
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        // Without art, a plain disc keeps the robot visible.
        p.drawEllipse(QPointF(0, 0), 6, 6);
    }
    if (model == Globals::tarvik) {
        drawLamp(p, QPointF(-3.9, -4.9), 0.9, lamp(s.leftLight), kOffLamp);
        drawLamp(p, QPointF(3.9, -4.9), 0.9, lamp(s.rightLight), kOffLamp);
    } else if (model == Globals::pimlo) {
        drawLamp(p, QPointF(-3.3, -0.6), 1.3, lamp(s.leftLight), QColor(0xff, 0xb0, 0x20));
        drawLamp(p, QPointF(3.3, -0.6), 1.3, lamp(s.rightLight), QColor(0xff, 0xb0, 0x20));
    } else if (model == Globals::balanceCar) {
        const bool on = s.lightMode || s.lightLevel > 0;
        // The light mode counts as full level 9, whatever the level says; otherwise the level
        // alone sets the brightness, and level 0 is off.
        const QColor c = on ? atLevel(QColor(0xff, 0xf2, 0xb0), std::max(s.lightLevel, s.lightMode ? 9 : 0)) : QColor();
        drawLamp(p, QPointF(-1.6, -3.3), 0.8, c, kOffLamp);
        drawLamp(p, QPointF(1.6, -3.3), 0.8, c, kOffLamp);
    }
    if (s.buzzerHz > 0) {
        // Sound waves in front of the robot.
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 3; ++i) {
            QColor c = kYellow;
            c.setAlphaF(1.0 - 0.25 * i);
            p.setPen(QPen(c, 0.7, Qt::SolidLine, Qt::RoundCap));
            // The radii are 7.6, 9.2 and 10.8 with alpha falling from 0.75 to 0.25, so the waves
            // reach beyond the art's half width of 7.
            const double r = 6 + 1.6 * i;
            // Qt counts arcs in sixteenths of a degree, anticlockwise from the right: 60 degrees
            // from 60 on is centred on the front.
            p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 60 * 16, 60 * 16);
        }
    }
}
