/*
 * Turns one alarm into frames of the shared FrameClock. Each ring runs tick(), which advances the
 * clock by the time since last_, and then plan() arms the alarm for the next frame or puts the
 * ticker to sleep. While it sleeps, the clock's calls to its driver, input events and stop() bring
 * the time up to date through catchUp().
 */
#include "display/stage/FrameTicker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

namespace {
class TimerAlarm final : public FrameTicker::Alarm {
public:
    TimerAlarm() {
        elapsed_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (ring) ring();
        });
    }
    qint64 elapsedMs() const override { return elapsed_.elapsed(); }
    // The clamp keeps the value within an int for QTimer; a wait longer than a day rings after a
    // day, and that frame plans the rest.
    void arm(qint64 ms) override { timer_.start(int(std::clamp<qint64>(ms, 0, 24 * 3600 * 1000))); }
    void disarm() override { timer_.stop(); }

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
};

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}
}  // namespace

FrameTicker::FrameTicker(QObject* parent) : FrameTicker(std::make_unique<TimerAlarm>(), parent) {}

FrameTicker::FrameTicker(std::unique_ptr<Alarm> alarm, QObject* parent) : QObject(parent), alarm_(std::move(alarm)) {
    alarm_->ring = [this] { tick(); };
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

FrameTicker::~FrameTicker() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    if (FrameClock::shared().driver() == this) FrameClock::shared().setDriver(nullptr);
}

void FrameTicker::start() {
    FrameClock& clock = FrameClock::shared();
    clock.start();
    clock.setDriver(this);
    running_ = true;
    asleep_ = false;
    framed_ = false;
    last_ = alarm_->elapsedMs();  // time spent stopped does not count
    // The first frame comes at once rather than a frame later.
    alarm_->arm(0);
}

void FrameTicker::stop() {
    catchUp();  // the time up to now counts
    running_ = false;
    alarm_->disarm();
    FrameClock::shared().stop();
}

void FrameTicker::tick() {
    if (!running_) return;
    const qint64 t = alarm_->elapsedMs();
    // While the clock advances, catchUp() and workAdded() do nothing: the time is already being
    // counted, and the plan() below covers work added by the frame.
    ticking_ = true;
    asleep_ = false;
    ++frames_;
    lastFrame_ = t;
    framed_ = true;
    FrameClock::shared().advance(t - last_);
    last_ = t;
    ticking_ = false;
    plan();
}

void FrameTicker::plan() {
    if (!running_) return;
    const FrameClock& clock = FrameClock::shared();
    const qint64 earliest = untilFrameAllowed();
    if (clock.wantsEveryFrame()) {
        asleep_ = false;
        alarm_->arm(earliest);
        return;
    }
    // Set before now() is read below, because catchUp() acts only while the ticker is asleep.
    asleep_ = true;
    const qint64 due = clock.nextDue();
    if (due < 0) alarm_->disarm();
    else alarm_->arm(std::max(earliest, due - clock.now()));  // now() catches up first
}

qint64 FrameTicker::untilFrameAllowed() const {
    // With the last frame at 100 ms and the time now 105, 16 - 5 leaves 11 ms to wait; at 120 the
    // result would be -4 and becomes 0.
    return framed_ ? std::max<qint64>(0, kFrameMs - (alarm_->elapsedMs() - lastFrame_)) : 0;
}

void FrameTicker::catchUp() {
    if (!running_ || !asleep_ || ticking_) return;
    const qint64 t = alarm_->elapsedMs();
    // Moves last_ only by what skip() returns, so any time the clock did not take is still counted
    // by the next frame.
    if (t > last_) last_ += FrameClock::shared().skip(t - last_);
}

void FrameTicker::workAdded() {
    if (running_ && asleep_ && !ticking_) plan();
}

bool FrameTicker::eventFilter(QObject* watched, QEvent* event) {
    // Input wakes a sleeping ticker for one frame; the frame plans what comes after. The time
    // is brought up to date first, for the handlers that read it.
    if (running_ && asleep_ && isInput(event->type())) {
        // Must come before asleep_ is cleared, or catchUp() would return at once.
        catchUp();
        asleep_ = false;
        alarm_->arm(untilFrameAllowed());
    }
    return QObject::eventFilter(watched, event);
}
