#pragma once
// The on-screen knob of the remotes. The screen gives it a base image (`holder`) and a knob
// image (`stick`), both children of one container with the base's top-left corner at the
// container's origin. The widget is never shown itself: it moves the knob inside that container
// and turns the knob's place into an integer angle, a distance and a speed level 0…10.
//
// A touch on the knob anchors where it begins, so the knob does not jump to the finger; the
// finger's displacement in screen units moves the knob, clamped to the rim of the base. While
// the knob is dragged, `cheakAngleFun` runs at most every 100 ms and only on a move; on release
// the knob goes home and `resetStickCall` runs once. `heldChanged` tells a screen when a finger
// takes the knob and lets it go, so that it needs frames only in between.

#include <QPointF>
#include <QPointer>
#include <functional>

#include "base/FrameClock.h"
#include "display/stage/Image.h"
#include "display/stage/Node.h"

class JoyStick final : public Node {
    Q_OBJECT
public:
    using Callback = std::function<void()>;
    static constexpr qint64 kTickMs = 100;

    JoyStick(Image* holder, Image* stick, Callback resetStickCall = {}, Callback cheakAngleFun = {},
             bool listenNow = true);
    ~JoyStick() override;

    // The knob's direction in whole degrees, truncated toward zero: 0 right, 90 below, -90 above,
    // 180 left (screen y grows downward); 0 at home.
    int getAngle();
    // The knob's distance from the centre, 0…R.
    qreal getDisTance();
    // The speed level computed at the end of the latest touch event.
    unsigned speed() const { return _speed; }
    // True from the first touch event until release, except while the knob sits on the centre.
    bool touched();
    // A finger is on the knob: from its first touch event until it lets go.
    bool held() const { return held_; }
    // Told after each change of held(), once the touch event has moved the knob; not told when
    // the knob stops listening (whoever stops it knows).
    std::function<void(bool held)> heldChanged;
    qreal velocityX() const { return _velocityX; }
    qreal velocityY() const { return _velocityY; }

    // Moves the knob as a finger at screen point (x, y) would, clamped to the rim.
    void moveJoystick(qreal x, qreal y);
    // The knob back to the centre, taking touches again.
    void resetStick();
    // Anchor at the centre and no touches on the knob: the program steers it (tilt steering).
    void resetpivotPoint();
    void activate();
    // Keys drive the knob as a finger holding it against the rim in `direction` (screen axes,
    // any length): the first hold is the touch's beginning, a new direction is a move, and
    // while it is held the finger counts as moving, so the drag tick comes every kTickMs.
    // Nothing happens while the knob takes no touches (tilt steering).
    void keyHold(QPointF direction);
    // The key let go: the knob goes home and `resetStickCall` runs, as when a finger lifts.
    void keyRelease();
    bool keyHeld() const { return keyFrames_ != 0; }
    // Stops listening and puts the knob back, without the release callback.
    void deactivate();
    // Redoes the set-up with new images and listens at once. New images without a container
    // take the old images' places.
    void changeSkin(Image* holder, Image* stick);
    void setPosition(qreal px, qreal py) { setXY(px, py); }

    void dispose() override;

    Image* holder() const { return holder_; }
    Image* stick() const { return stick_; }
    QPointF pivotPoint() const { return pivotPoint_; }
    QPointF centre() const;
    qreal radius() const;
    bool listening() const { return touchListener_ != 0; }

private:
    void setup(Image* holder, Image* stick, bool listenNow);
    void onTouch(Event& e);
    void updateReadings();
    void stopListening();
    void keyFrame();
    void setHeld(bool held);

    qreal _velocityX = 0;
    qreal _velocityY = 0;
    bool _touched = false;
    bool held_ = false;
    qreal maximumVelocityX = 0;
    qreal maximumVelocityY = 0;
    QPointF pivotPoint_;
    QPointer<Image> holder_;
    QPointer<Image> stick_;
    Callback resetStickCall;
    Callback cheakAngleFun;
    qint64 startTime = 0;
    qint64 currentMSecs = 0;
    qreal distance = 0;
    int _angle = 0;
    unsigned _speed = 0;
    EventDispatcher::ListenerId touchListener_ = 0;
    FrameClock::Id keyFrames_ = 0;
};
