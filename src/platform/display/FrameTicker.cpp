#include "platform/display/FrameTicker.h"

#include "platform/FrameClock.h"

FrameTicker::FrameTicker(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &FrameTicker::tick);
}

void FrameTicker::start() {
    FrameClock::shared().start();
    elapsed_.start();
    last_ = 0;  // time spent stopped does not count
    timer_.start();
    // The first frame comes at once rather than a frame later.
    QTimer::singleShot(0, this, [this] {
        if (timer_.isActive()) tick();
    });
}

void FrameTicker::stop() {
    timer_.stop();
    FrameClock::shared().stop();
}

void FrameTicker::tick() {
    const qint64 t = elapsed_.elapsed();
    FrameClock::shared().advance(t - last_);
    last_ = t;
}
