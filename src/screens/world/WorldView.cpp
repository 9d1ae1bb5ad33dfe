/*
 * Draws a top view of the robot's world and turns touches into moves of the robot or of the zoom.
 * State flows one way: lookNow() copies what is drawn from the robot, refresh() compares that copy
 * with the last one, and a difference recentres the window and asks for a repaint. paint() then
 * copies a window out of a cached floor picture and adds the ray and the robot. centre_ and span_
 * define the window, and localOf() and worldAt() convert through them, so drawing and touch agree
 * on where things are.
 */
#include "screens/world/WorldView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "base/FrameClock.h"
#include "display/stage/Image.h"
#include "display/stage/Touch.h"
#include "display/Globals.h"
#include "link/robots/VirtualRobot.h"
#include "screens/world/RobotPainter.h"

namespace {
constexpr double kWall = 5;  // drawn thickness of the walls, outside the arena (cm)
// Half the side of the floor picture: the arena and its walls (cm).
constexpr double kFloorHalf = World::arenaSide / 2 + kWall;
const QColor kFloor(0xff, 0xfa, 0xf3);
const QColor kGrid(0xee, 0xe6, 0xda);
const QColor kWallFace(0x9a, 0xab, 0xc4);
const QColor kWallLip(0x71, 0x82, 0x9c);
const QColor kBox(0xff, 0xd2, 0x4a);
const QColor kBoxLip(0xe0, 0xac, 0x1f);
const QColor kTrack(0x22, 0x33, 0x5c);
const QColor kRay(0x3a, 0xa5, 0xff);
const QColor kHit(0xff, 0x6b, 0x5b);
}  // namespace

WorldView::WorldView(qreal width, qreal height, Node* parent) : Node(parent), w_(width), h_(height) {
    // Qt skips paint() for an item that carries this flag.
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
}

void WorldView::setRobot(VirtualRobot* robot) {
    robot_ = robot;
    body_ = Texture{};
    bodyPixels_.reset();
    if (robot && Globals::ASSET) {
        // The image serves just to reach the model's texture, which body_ keeps after the image is
        // deleted. The pixels are fetched at the next paint.
        Image* art = Globals::getImage_noScale("UI", RobotPainter::symbolOf(robot->model()));
        body_ = art->texture();
        delete art;
    }
    // Cleared before followRobot(), which does nothing during a drag and would leave the window
    // where the former robot was.
    dragging_ = false;
    followRobot();
    shown_ = lookNow();
    distance_ = shown_.distance;
    update();
}

void WorldView::setSize(qreal width, qreal height) {
    // Qt has to be told before w_ and h_ change, since boundingRect() is computed from them.
    prepareGeometryChange();
    w_ = width;
    h_ = height;
    floorScale_ = 0;
    update();
}

// Whatever paint() shows of the robot must be copied here; a value left out could change without a
// repaint. With no robot the defaults stand, with a distance of -1.
WorldView::Look WorldView::lookNow() const {
    Look l;
    if (!robot_) return l;
    const RobotState& s = robot_->state();
    l.x = s.x();
    l.y = s.y();
    l.heading = s.heading();
    l.left = s.leftLight.rgb();
    l.right = s.rightLight.rgb();
    l.light = s.lightLevel;
    l.lightMode = s.lightMode;
    l.buzzer = s.buzzerHz;
    l.servo = s.servo;
    l.mode = s.mode;
    // Rounded as the robot rounds its reply.
    l.distance = int(std::lround(s.distanceAhead()));
    return l;
}

void WorldView::followRobot() {
    if (!robot_ || dragging_) return;
    const double spanY = span_ * h_ / std::max<qreal>(1, w_);
    auto clampAxis = [](double v, double span) {
        // Keeps the window within the floor picture, and centres it when the span is larger than
        // the floor. If kFloorHalf were 105, a span of 110 would leave a room of 50: a robot at x
        // = 80 puts the centre at 50, and the window shows -5 to 105. A span of 240 gives -15, so
        // the centre is 0.
        const double room = kFloorHalf - span / 2;
        return room <= 0 ? 0.0 : std::clamp(v, -room, room);
    };
    centre_ = QPointF(clampAxis(robot_->state().x(), span_), clampAxis(robot_->state().y(), spanY));
}

double WorldView::robotUnitsPerCm() const { return std::max(unitsPerCm(), robotLeastUnits / RobotPainter::artCm); }

void WorldView::setWide(bool on) {
    const double span = on ? wideSpanCm : closeSpanCm;
    // Comparing doubles exactly works here because span_ takes no value but these two constants.
    if (span == span_) return;
    span_ = span;
    floorScale_ = 0;  // drawn again at the new scale
    followRobot();
    update();
}

void WorldView::refresh() {
    if (!robot_) return;
    const Look now = lookNow();
    // A still robot stops here, so calling this on each frame costs a comparison and no repaint.
    if (now == shown_) return;
    shown_ = now;
    distance_ = now.distance;
    followRobot();
    update();
}

QPointF WorldView::localOf(QPointF p) const {
    const double k = unitsPerCm();
    // World y points up and local y down, hence the minus. In a view 272 by 169 with a span of
    // 110, k is 2.47, so a point 10 cm right of and 10 cm above the centre lands at (160.7, 59.8).
    // worldAt() is the exact inverse, and the two must change together.
    return QPointF(w_ / 2 + (p.x() - centre_.x()) * k, h_ / 2 - (p.y() - centre_.y()) * k);
}

QPointF WorldView::worldAt(QPointF local) const {
    const double k = unitsPerCm();
    return QPointF(centre_.x() + (local.x() - w_ / 2) / k, centre_.y() - (local.y() - h_ / 2) / k);
}

void WorldView::buildFloor(const World& world, qreal pixelsPerUnit) {
    const double k = unitsPerCm() * pixelsPerUnit;  // pixels per cm
    const int side = int(std::ceil(2 * kFloorHalf * k));
    floor_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    floor_.fill(Qt::transparent);
    floorScale_ = k;
    // The world is remembered by address, so paint() reuses the picture as long as the robot
    // returns the same World object at the same scale.
    floorOf_ = &world;
    QPainter p(&floor_);
    p.setRenderHint(QPainter::Antialiasing);
    // Centimetres, y up, the arena's centre in the middle of the picture.
    p.translate(side / 2.0, side / 2.0);
    // With y flipped, the larger y of a QRectF, its bottom(), is the upper edge on the screen, and
    // a negative shift moves a shape down.
    p.scale(k, -k);
    const QRectF arena = world.arena();
    p.setPen(Qt::NoPen);
    p.setBrush(kWallLip);
    // The same shape as the wall face, 1.2 cm lower, so a thin strip shows below it.
    p.drawRoundedRect(arena.adjusted(-kWall, -kWall - 1.2, kWall, kWall - 1.2), 6, 6);
    p.setBrush(kWallFace);
    p.drawRoundedRect(arena.adjusted(-kWall, -kWall, kWall, kWall), 6, 6);
    p.setBrush(kFloor);
    p.drawRoundedRect(arena, 3, 3);
    p.setPen(QPen(kGrid, 0.6));
    // One v serves both directions, which needs an arena that is square and centred on the origin.
    for (double v = arena.left() + 25; v < arena.right(); v += 25) {
        p.drawLine(QPointF(v, arena.top()), QPointF(v, arena.bottom()));
        p.drawLine(QPointF(arena.left(), v), QPointF(arena.right(), v));
    }
    // The lamp's pool of light.
    QRadialGradient pool(world.lamp(), 60);
    pool.setColorAt(0, QColor(0xff, 0xe8, 0x8a, 150));
    pool.setColorAt(1, QColor(0xff, 0xe8, 0x8a, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(pool);
    p.drawEllipse(world.lamp(), 60, 60);
    p.setBrush(kBox);
    p.drawEllipse(world.lamp(), 3.5, 3.5);
    p.setPen(QPen(kTrack, 2 * World::lineHalfWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF(world.track()));
    p.setPen(Qt::NoPen);
    for (const QRectF& box : world.obstacles()) {
        // Seen from above and a little from the front: the lip shows below the top face.
        p.setBrush(kBoxLip);
        p.drawRoundedRect(box.translated(0, -1.6), 3, 3);
        p.setBrush(kBox);
        p.drawRoundedRect(box, 3, 3);
        p.setBrush(QColor(255, 255, 255, 56));
        // A pale gloss strip on the top face, from 2.3 to 4.5 cm below the box's upper edge on the
        // screen.
        p.drawRoundedRect(QRectF(box.left() + 3, box.bottom() - 4.5, box.width() - 6, 2.2), 1.1, 1.1);
    }
}

void WorldView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!robot_) return;
    const QTransform t = painter->worldTransform();
    // The length of the transformed x axis is the scale even under rotation: a quarter turn at
    // scale 2 has m11 = 0 and m12 = ±2, giving 2. The lower limit keeps the floor picture from
    // shrinking to nothing.
    const qreal pixelsPerUnit = std::max<qreal>(0.25, std::hypot(t.m11(), t.m12()));
    const double wantScale = unitsPerCm() * pixelsPerUnit;
    const World& world = robot_->state().world();
    if (floor_.isNull() || floorOf_ != &world || std::abs(floorScale_ - wantScale) > 1e-6) buildFloor(world, pixelsPerUnit);

    painter->save();
    painter->setClipRect(boundingRect());
    // The window of the floor picture under this view, copied pixel for pixel.
    const QPointF topLeft = worldAt(QPointF(0, 0));
    // Converts from the world's centre to the picture's top left corner. With kFloorHalf 105 and 4
    // pixels per cm, a window corner at (-5, 60) reads from pixel (400, 180).
    const QRectF source((topLeft.x() + kFloorHalf) * floorScale_, (kFloorHalf - topLeft.y()) * floorScale_, w_ * pixelsPerUnit,
                        h_ * pixelsPerUnit);
    // Without rotation the copy is made in device pixels, with both ends rounded to whole ones, so
    // the picture is not resampled and its lines stay sharp while the window moves.
    if (!t.isRotating()) {
        const QPointF device = t.map(QPointF(0, 0));
        painter->save();
        painter->setWorldTransform(QTransform::fromTranslate(std::round(device.x()), std::round(device.y())));
        painter->drawImage(QPointF(0, 0), floor_, QRectF(QPointF(std::round(source.x()), std::round(source.y())), source.size()));
        painter->restore();
    } else {
        painter->drawImage(boundingRect(), floor_, source);
    }
    const RobotState& s = robot_->state();
    const double h = s.heading() * M_PI / 180;
    // Heading 0 points right and 90 up, in world axes.
    const QPointF dir(std::cos(h), std::sin(h));
    const QPointF sensor = QPointF(s.x(), s.y()) + dir * World::sensorAhead;
    const QPointF hit = sensor + dir * double(distance_);
    painter->setRenderHint(QPainter::Antialiasing);
    QColor ray = kRay;
    ray.setAlphaF(0.8);
    painter->setPen(QPen(ray, 1.4 * Globals::scale, Qt::DashLine, Qt::RoundCap));
    painter->drawLine(localOf(sensor), localOf(hit));
    painter->setPen(Qt::NoPen);
    painter->setBrush(kHit);
    painter->drawEllipse(localOf(hit), 2.4 * Globals::scale, 2.4 * Globals::scale);

    painter->translate(localOf(QPointF(s.x(), s.y())));
    // The robot's art faces up: heading 90 needs no turn, and heading 0 a quarter turn clockwise.
    painter->rotate(90 - s.heading());
    painter->scale(robotUnitsPerCm(), robotUnitsPerCm());
    // Fetched at the first paint and then held; after releasePictures() the next paint fetches
    // them again.
    if (!bodyPixels_) bodyPixels_ = body_.pixels();
    RobotPainter::draw(*painter, robot_->model(), s, body_);
    painter->restore();
    // Rounded corners: the panel's white over the square ones, cheaper than a rounded clip.
    if (corners_.isEmpty() || cornersFor_ != QSizeF(w_, h_)) makeCorners();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    for (const QPainterPath& c : std::as_const(corners_)) painter->drawPath(c);
    painter->restore();
}

void WorldView::makeCorners() {
    corners_.clear();
    cornersFor_ = QSizeF(w_, h_);
    const qreal r = 12 * Globals::scale;
    const QPointF at[4] = {{0, 0}, {w_ - r, 0}, {0, h_ - r}, {w_ - r, h_ - r}};
    const QPointF centre[4] = {{r, r}, {w_ - r, r}, {r, h_ - r}, {w_ - r, h_ - r}};
    for (int i = 0; i < 4; ++i) {
        QPainterPath square;
        // What is left of this square outside the circle is the sliver to cover at that corner.
        square.addRect(QRectF(at[i], QSizeF(r, r)));
        QPainterPath round;
        round.addEllipse(centre[i], r, r);
        corners_ << square.subtracted(round);
    }
}

void WorldView::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t || !robot_) return;
    const QPointF finger = worldAt(mapFromScene(t->global));
    RobotState& s = robot_->state();
    if (t->phase == TouchPhase::Began) {
        const QPointF at(s.x(), s.y());
        // The reach grows when the world is drawn small. In a view 272 wide, the close window has
        // 2.47 units per cm, so 22 units are 8.9 cm and the 11 cm win; the wide one has 1.13, and
        // the reach becomes 19.4 cm.
        const double reachCm = std::max(grabCm, grabLeastUnits / unitsPerCm());
        dragging_ = std::hypot(finger.x() - at.x(), finger.y() - at.y()) <= reachCm;
        grab_ = at - finger;
        tapFrom_ = mapFromScene(t->global);
        return;
    }
    if (!dragging_) {
        const QPointF moved = mapFromScene(t->global) - tapFrom_;
        // A touch that slid 6 design units or more before it was lifted is no tap, and the window
        // stays as it is.
        if (t->phase == TouchPhase::Ended && std::hypot(moved.x(), moved.y()) < 6 * Globals::scale) setWide(!wide());
        return;
    }
    if (t->phase == TouchPhase::Moved) {
        const QPointF to = finger + grab_;
        // Where the body does not fit, the robot waits at its last good place and the drag goes
        // on, so it moves again once the finger reaches free floor. The heading is kept.
        if (s.world().fits(to)) s.place(to.x(), to.y(), s.heading(), FrameClock::shared().now());
        refresh();
        return;
    }
    // During a drag, a phase other than Began or Moved ends it, and followRobot() may move the
    // window again.
    dragging_ = false;
    refresh();
}
