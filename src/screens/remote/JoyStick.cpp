/*
 * Moves a knob within its base, either under a finger or by held keys, and derives angle,
 * distance, velocities and speed from its offset from centre(). Both ways call the check callback
 * at intervals of at least kTickMs, centre the knob before the reset callback on release, and
 * report changes of the held state last. setup() must have both images before activate() can add
 * the listener, and without that listener keys are ignored too.
 */
#include "screens/remote/JoyStick.h"

#include <cmath>

#include "base/FrameClock.h"
#include "display/access/AccessInfo.h"
#include "display/access/DirectionWords.h"
#include "display/stage/Touch.h"

JoyStick::JoyStick(Image* holder, Image* stick, Callback resetStickCall_, Callback cheakAngleFun_, bool listenNow)
    : resetStickCall(std::move(resetStickCall_)), cheakAngleFun(std::move(cheakAngleFun_)) {
    setup(holder, stick, listenNow);
}

JoyStick::~JoyStick() {
    heldChanged = {};
    stopListening();
}

QPointF JoyStick::centre() const { return {maximumVelocityX, maximumVelocityY}; }

qreal JoyStick::radius() const { return maximumVelocityX; }

void JoyStick::setup(Image* holder, Image* stick, bool listenNow) {
    Node* container = nullptr;
    int holderIndex = -1, stickIndex = -1;
    // On a change of skin the old images' parent and child indexes are noted before they are
    // disposed of, so the new ones can take the same places. An image passed in again is kept.
    if (holder_ || stick_) {
        stopListening();
        if (holder_) {
            container = holder_->parentNode();
            if (container) holderIndex = container->getChildIndex(holder_);
        }
        if (stick_ && stick_->parentNode()) stickIndex = stick_->parentNode()->getChildIndex(stick_);
        if (holder_ && holder_ != holder) holder_->dispose();
        if (stick_ && stick_ != stick) stick_->dispose();
    }
    holder_ = holder;
    stick_ = stick;
    if (!holder_ || !stick_) return;
    // The value may be asked for after the joystick is gone, so the lambda holds a guarded
    // pointer.
    QPointer<JoyStick> self(this);
    // Read from the knob's place, not through getAngle(), which keeps what it computes.
    AccessInfo::on(stick_)->setValue([self] {
        if (!self || !self->stick()) return QString();
        const QPointF off = self->stick()->pos() - self->centre();
        // Offsets up to 5% of the radius count as centred: 4 units for a radius of 80.
        const bool away = std::hypot(off.x(), off.y()) > 0.05 * self->radius();
        return DirectionWords::of(int(std::atan2(off.y(), off.x()) * 180 / M_PI), away);
    });
    if (container && !holder_->parentNode()) container->addChildAt(holder_, std::max(0, holderIndex));
    if (container && !stick_->parentNode()) container->addChildAt(stick_, stickIndex < 0 ? container->numChildren() : stickIndex);

    const QRectF knob = stick_->boundingRect();
    // With the pivot in its middle, the knob's position is its centre point, which all the offset
    // arithmetic relies on.
    stick_->setPivot(knob.width() / 2, knob.height() / 2);
    holder_->setTouchable(false);
    const QRectF base = holder_->bounds();
    maximumVelocityX = base.width() / 2;
    maximumVelocityY = base.height() / 2;
    setPivot(maximumVelocityX, maximumVelocityY);
    pivotPoint_ = centre();
    resetStick();
    if (listenNow) activate();
}

void JoyStick::changeSkin(Image* holder, Image* stick) { setup(holder, stick, true); }

void JoyStick::activate() {
    if (listening() || !stick_) return;
    touchListener_ = stick_->addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
}

void JoyStick::stopListening() {
    // Key frames are cancelled before the early return, so they end even when no touch listener is
    // set.
    if (keyFrames_) FrameClock::shared().cancel(keyFrames_);
    keyFrames_ = 0;
    if (!listening()) return;
    if (stick_) stick_->removeEventListener(touchListener_);
    touchListener_ = 0;
    held_ = false;
}

void JoyStick::deactivate() {
    if (!listening()) return;
    stopListening();
    resetStick();
}

void JoyStick::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t || !stick_) return;
    _touched = true;
    FrameClock& clock = FrameClock::shared();
    if (t->phase == TouchPhase::Began) {
        // Anchor so that the knob stays where it is under the finger.
        pivotPoint_ = t->global - centre() + stick_->pos();
        startTime = clock.now();
    }
    if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Moved) {
        moveJoystick(t->global.x(), t->global.y());
        currentMSecs = clock.now();
        if (currentMSecs - startTime >= kTickMs) {
            // The callbacks run before updateReadings(), so in them getAngle() sees the knob's new
            // place while the stored speed is still the previous one.
            if (cheakAngleFun) cheakAngleFun();
            startTime = clock.now();
        }
    } else {
        resetStick();
        if (resetStickCall) resetStickCall();
    }
    updateReadings();
    setHeld(t->phase != TouchPhase::Ended);
}

void JoyStick::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (heldChanged) heldChanged(held);
}

// Only the direction counts, not its length: keys push the knob out to the rim. With radius 80,
// (1, 1) gives an offset of about (56.6, 56.6). Further calls during a hold turn the knob without
// restarting the tick.
void JoyStick::keyHold(QPointF direction) {
    const qreal len = std::hypot(direction.x(), direction.y());
    if (!stick_ || !listening() || !stick_->touchable() || len <= 0) return;
    FrameClock& clock = FrameClock::shared();
    const bool begins = !keyHeld();
    _touched = true;
    if (begins) {
        startTime = clock.now();
        // Held keys bring no stream of touch events, so a frame handler keeps the ticks coming
        // until keyRelease().
        keyFrames_ = clock.onFrame([this] { keyFrame(); }, this);
    }
    stick_->setPos(centre() + direction / len * radius());
    currentMSecs = clock.now();
    if (!begins) keyFrame();
    updateReadings();
    setHeld(true);
}

void JoyStick::keyFrame() {
    if (!stick_) return;
    _touched = true;
    currentMSecs = FrameClock::shared().now();
    if (currentMSecs - startTime >= kTickMs) {
        if (cheakAngleFun) cheakAngleFun();
        startTime = FrameClock::shared().now();
    }
    updateReadings();
}

void JoyStick::keyRelease() {
    if (!keyHeld()) return;
    FrameClock::shared().cancel(keyFrames_);
    keyFrames_ = 0;
    resetStick();
    if (resetStickCall) resetStickCall();
    updateReadings();
    setHeld(false);
}

void JoyStick::updateReadings() {
    if (!stick_) return;
    const QPointF off = stick_->pos() - centre();
    _velocityX = maximumVelocityX > 0 ? off.x() / maximumVelocityX : 0;
    _velocityY = maximumVelocityY > 0 ? off.y() / maximumVelocityY : 0;
    const qreal r = radius();
    // Tenths of the radius, rounded down: offset (30, 40) with radius 80 is 50 / 80 * 10 = 6.25,
    // so 6.
    _speed = r > 0 ? unsigned(std::floor(std::hypot(off.x(), off.y()) / r * 10)) : 0;
}

void JoyStick::moveJoystick(qreal px, qreal py) {
    if (!stick_) return;
    const QPointF o(px - pivotPoint_.x(), py - pivotPoint_.y());
    QPointF knob = centre() + o;
    const qreal len = std::hypot(o.x(), o.y());
    const qreal r = radius();
    // Pulls the knob back to the rim along its own direction. With radius 80, a drag of (120, 160)
    // has length 200 and is cut to (48, 64).
    if (len > r) knob -= o / len * (len - r);
    stick_->setPos(knob);
}

int JoyStick::getAngle() {
    if (!stick_) return _angle = 0;
    const QPointF off = stick_->pos() - centre();
    // Whole degrees from -180 to 180, cut towards zero; a centred knob gives 0, the same as one
    // pushed straight right.
    _angle = int(std::atan2(off.y(), off.x()) / (M_PI / 180));
    return _angle;
}

qreal JoyStick::getDisTance() {
    if (!stick_) return distance = 0;
    const QPointF off = stick_->pos() - centre();
    distance = std::sqrt(off.x() * off.x() + off.y() * off.y());
    return distance;
}

// Asking also clears the flag when both stored velocities are zero.
bool JoyStick::touched() {
    if (_velocityX == 0 && _velocityY == 0) _touched = false;
    return _touched;
}

void JoyStick::resetStick() {
    _touched = false;
    if (!stick_) return;
    stick_->setPos(centre());
    // Undoes the touch lock set by resetpivotPoint(), which also keeps keyHold() from acting.
    if (!stick_->touchable()) stick_->setTouchable(true);
}

void JoyStick::resetpivotPoint() {
    pivotPoint_ = centre();
    if (stick_) stick_->setTouchable(false);
}

void JoyStick::dispose() {
    stopListening();
    // The callbacks are dropped before the node goes, so their captured owners are not called
    // again.
    heldChanged = {};
    resetStickCall = {};
    cheakAngleFun = {};
    Node::dispose();
}
