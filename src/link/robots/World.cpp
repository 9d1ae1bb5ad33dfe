#include "link/robots/World.h"

#include <QLineF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double half = World::arenaSide / 2;

// Distance from `p` to the segment a-b.
double toSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Where a ray from `o` along `d` (unit) enters the box, or -1 when it misses; 0 when `o` is in it.
double rayIntoBox(QPointF o, QPointF d, const QRectF& box) {
    double near = -1e18, far = 1e18;
    const double lo[2] = {box.left(), box.top()}, hi[2] = {box.right(), box.bottom()};
    const double org[2] = {o.x(), o.y()}, dir[2] = {d.x(), d.y()};
    for (int i = 0; i < 2; ++i) {
        if (std::abs(dir[i]) < 1e-12) {
            if (org[i] < lo[i] || org[i] > hi[i]) return -1;
            continue;
        }
        double t1 = (lo[i] - org[i]) / dir[i], t2 = (hi[i] - org[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        near = std::max(near, t1);
        far = std::min(far, t2);
    }
    if (near > far || far < 0) return -1;
    return std::max(0.0, near);
}
}  // namespace

World::World()
    // Boxes (x, y, width, height): one straight ahead of the start beyond the track's bend, one
    // to the right of the start, one in the far right corner.
    : obstacles_{QRectF(-20, 100, 40, 20), QRectF(50, -60, 40, 40), QRectF(70, 70, 40, 40)},
      // A closed loop with cut corners, running up x = 0 through the start.
      track_{{0, -110}, {0, 40}, {-30, 70}, {-90, 70}, {-120, 40}, {-120, -110}, {-90, -140}, {-30, -140}, {0, -110}},
      lamp_(120, -120) {}

QRectF World::arena() const { return QRectF(-half, -half, arenaSide, arenaSide); }

bool World::blocked(double x, double y) const {
    const double inner = half - bodyRadius;
    if (x < -inner || x > inner || y < -inner || y > inner) return true;
    for (const QRectF& box : obstacles_) {
        const double dx = std::max({box.left() - x, 0.0, x - box.right()});
        const double dy = std::max({box.top() - y, 0.0, y - box.bottom()});
        if (dx * dx + dy * dy < bodyRadius * bodyRadius) return true;
    }
    return false;
}

void World::drive(double leftCmPerSec, double rightCmPerSec, double seconds) {
    if (pickedUp || seconds <= 0 || (leftCmPerSec == 0 && rightCmPerSec == 0)) return;
    while (seconds > 1e-9) {
        const double dt = std::min(seconds, maxStepSeconds);
        step(leftCmPerSec, rightCmPerSec, dt);
        seconds -= dt;
    }
}

void World::step(double vl, double vr, double dt) {
    const double v = (vl + vr) / 2;
    const double w = (vr - vl) / wheelBase;  // radians per second, counter-clockwise
    const double h = qDegreesToRadians(pose_.heading);
    double nx, ny;
    const double nh = h + w * dt;
    if (std::abs(w) < 1e-9) {
        nx = pose_.x + v * dt * std::cos(h);
        ny = pose_.y + v * dt * std::sin(h);
    } else {
        const double r = v / w;
        nx = pose_.x + r * (std::sin(nh) - std::sin(h));
        ny = pose_.y - r * (std::cos(nh) - std::cos(h));
    }
    // Against a wall or a box the body slides along it where it can, else it only turns.
    if (!blocked(nx, ny)) {
        pose_.x = nx;
        pose_.y = ny;
    } else if (!blocked(nx, pose_.y)) {
        pose_.x = nx;
    } else if (!blocked(pose_.x, ny)) {
        pose_.y = ny;
    }
    pose_.heading = std::fmod(qRadiansToDegrees(nh), 360.0);
    if (pose_.heading < 0) pose_.heading += 360;
}

double World::distanceAhead() const { return distanceToward(pose_.heading); }

double World::distanceToward(double headingDeg) const {
    const double h = qDegreesToRadians(headingDeg);
    const QPointF d(std::cos(h), std::sin(h));
    const QPointF o(pose_.x + sensorAhead * d.x(), pose_.y + sensorAhead * d.y());
    double best = 1e18;
    if (d.x() > 1e-12) best = std::min(best, (half - o.x()) / d.x());
    if (d.x() < -1e-12) best = std::min(best, (-half - o.x()) / d.x());
    if (d.y() > 1e-12) best = std::min(best, (half - o.y()) / d.y());
    if (d.y() < -1e-12) best = std::min(best, (-half - o.y()) / d.y());
    for (const QRectF& box : obstacles_) {
        const double t = rayIntoBox(o, d, box);
        if (t >= 0) best = std::min(best, t);
    }
    return std::max(0.0, best);
}

bool World::onLine(QPointF p) const {
    for (qsizetype i = 0; i + 1 < track_.size(); ++i)
        if (toSegment(p, track_[i], track_[i + 1]) <= lineHalfWidth) return true;
    return false;
}

bool World::seesLine(double lateralCm) const {
    const double h = qDegreesToRadians(pose_.heading);
    // Right of the direction of travel is (sin h, -cos h).
    const QPointF p(pose_.x + sensorAhead * std::cos(h) + lateralCm * std::sin(h),
                    pose_.y + sensorAhead * std::sin(h) - lateralCm * std::cos(h));
    return onLine(p);
}

int World::lightLevel() const {
    // Dim everywhere, brighter towards the lamp.
    const double d = std::hypot(pose_.x - lamp_.x(), pose_.y - lamp_.y());
    return int(std::lround(std::clamp(10 + 90 * (1 - d / 250), 10.0, 100.0)));
}
