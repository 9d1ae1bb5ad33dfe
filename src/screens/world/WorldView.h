#pragma once
// The virtual robot's world seen from above: the floor with its walls, boxes, lamp and dark line
// track, the robot in its model's colours, and the ray of its ultrasonic sensor as long as the
// distance the robot would report. Everything is read from the robot's own world each time, so
// what a program senses is what is drawn.
//
// The view shows a window that follows the robot, close enough to see its lights, or (after a
// tap on the floor) twice as wide to see more of the arena round it. The floor is drawn once into a picture at the screen's
// resolution; a frame only copies that picture and draws the robot over it. A finger on the
// robot drags it (where its body fits); the window holds still meanwhile. A tap elsewhere
// switches between the close and the wide window.

#include <QImage>
#include <QPainterPath>
#include <QPointer>
#include <array>

#include "display/stage/Node.h"
#include "display/stage/Texture.h"
#include "link/robots/VirtualRobot.h"

class World;

class WorldView final : public Node {
    Q_OBJECT
public:
    // How much of the world the window shows across, close and wide (cm).
    static constexpr double closeSpanCm = 110;
    static constexpr double wideSpanCm = 240;
    // A finger this close to the robot's centre (cm) takes hold of it.
    static constexpr double grabCm = 11;
    // However wide the view, the robot is drawn at least this many stage units across, and a
    // finger this close to its centre (stage units) takes hold of it.
    static constexpr double robotLeastUnits = 30;
    static constexpr double grabLeastUnits = 22;

    WorldView(qreal width, qreal height, Node* parent = nullptr);

    void setRobot(VirtualRobot* robot);
    VirtualRobot* robot() const { return robot_; }
    void setSize(qreal width, qreal height);

    // Once a frame while shown: draws again when anything drawn has changed.
    void refresh();
    // What is drawn is the robot as it is now: a refresh would change nothing.
    bool upToDate() const { return !robot_ || lookNow() == shown_; }
    // The distance the drawn ray shows, whole centimetres as the robot reports it.
    int shownDistanceCm() const { return distance_; }
    bool dragging() const { return dragging_; }

    // Local point of a world point (cm), and back, for the window as drawn now.
    QPointF localOf(QPointF worldCm) const;
    QPointF worldAt(QPointF local) const;
    double unitsPerCm() const { return w_ / span_; }
    // The scale the robot is drawn at: the world's, or larger where that would be too small.
    double robotUnitsPerCm() const;
    bool wide() const { return span_ == wideSpanCm; }
    void setWide(bool on);

    bool hitsLocal(QPointF local) const override { return boundingRect().contains(local); }
    QRectF boundingRect() const override { return {0, 0, w_, h_}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void releasePictures() override { bodyPixels_.reset(); }
    bool holdsPictures() const override { return bool(bodyPixels_); }

private:
    struct Look {
        double x = 0, y = 0, heading = 0;
        QRgb left = 0, right = 0;
        int light = 0, buzzer = 0, distance = -1;
        bool lightMode = false;
        std::array<int, 4> servo{};
        QString mode;
        bool operator==(const Look&) const = default;
    };
    Look lookNow() const;
    void followRobot();
    // Draws the floor, walls, boxes, lamp and track of the robot's own world.
    void buildFloor(const World& world, qreal pixelsPerUnit);
    void onTouch(Event& e);
    void makeCorners();

    QPointer<VirtualRobot> robot_;
    qreal w_, h_;
    QPointF centre_;  // world point at the middle of the window
    Look shown_;
    int distance_ = 0;
    double span_ = closeSpanCm;
    bool dragging_ = false;
    QPointF tapFrom_;  // where a touch that did not take the robot began (local)
    QPointF grab_;  // robot centre minus finger, in cm
    Texture body_;
    PictureSource::Pixels bodyPixels_;  // held while the robot is drawn
    QImage floor_;  // the whole arena at floorScale_ pixels per cm
    qreal floorScale_ = 0;
    const World* floorOf_ = nullptr;
    QList<QPainterPath> corners_;
    QSizeF cornersFor_;
};
