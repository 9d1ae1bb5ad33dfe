#include "base/RepeatTimer.h"

RepeatTimer::RepeatTimer(qint64 intervalMs, std::function<void()> handler, QObject* parent)
    : QObject(parent), intervalMs_(intervalMs), handler_(std::move(handler)) {}

RepeatTimer::~RepeatTimer() { stop(); }

void RepeatTimer::start() {
    if (running()) return;
    nextDue_ = FrameClock::shared().now() + intervalMs_;
    schedule();
}

void RepeatTimer::stop() {
    if (call_) FrameClock::shared().cancel(call_);
    call_ = 0;
}

void RepeatTimer::schedule() {
    FrameClock& clock = FrameClock::shared();
    const double delay = std::max<qint64>(0, nextDue_ - clock.now()) / 1000.0;
    call_ = clock.callLater(delay, [this] {
        call_ = 0;
        // Keep the rhythm of the start time rather than of late frames.
        nextDue_ += intervalMs_;
        if (nextDue_ <= FrameClock::shared().now()) nextDue_ = FrameClock::shared().now() + intervalMs_;
        schedule();
        handler_();  // may stop() the timer, which cancels the call just scheduled
    }, this);
}
