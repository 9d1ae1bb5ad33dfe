/*
 * Runs one timer for each touch: the start sets it, a release or too long a move cancels it, and
 * if it runs out, fire() sends the event. pending_ holds the timer's id, or 0 when none is
 * waiting.
 */
#include "display/ui/LongPress.h"

#include "display/stage/Touch.h"

LongPress::LongPress(Node* target, double seconds) : QObject(target), target_(target), seconds_(seconds) {
    if (target_) listener_ = target_->addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
}

LongPress::~LongPress() {
    cancel();
    // When the target's own deletion brings this about, QPointer is already null and there is no
    // listener left to remove.
    if (target_) target_->removeEventListener(listener_);
}

void LongPress::setEnabled(bool on) {
    enabled_ = on;
    if (!on) cancel();
}

void LongPress::cancel() {
    if (pending_) FrameClock::shared().cancel(pending_);
    pending_ = 0;
}

void LongPress::fire() {
    pending_ = 0;
    // A target that left the stage meanwhile is not pressed any more.
    if (!target_ || !target_->onStage() || !target_->isVisible()) return;
    // Set before the event, so that a listener asking fired() gets the right answer.
    fired_ = true;
    target_->dispatchEventWith(LONG_PRESS, true, start_);
}

void LongPress::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    switch (t->phase) {
    case TouchPhase::Began:
        cancel();
        fired_ = false;
        if (!enabled_) return;
        start_ = t->global;
        pending_ = FrameClock::shared().callLater(seconds_, [this] { fire(); }, this);
        break;
    case TouchPhase::Moved:
        if (pending_ && QLineF(start_, t->global).length() > kMaxTravel) cancel();
        break;
    case TouchPhase::Ended:
        cancel();
        break;
    }
}
