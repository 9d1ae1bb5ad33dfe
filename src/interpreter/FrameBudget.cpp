/*
 * Tells whether the time since start() has reached a limit, on the source the last measure call
 * chose. start() must run before reachedOnClock, since it records the beginning and resets the
 * stride, the number of calls per real clock reading.
 */
#include "interpreter/FrameBudget.h"

#include <algorithm>

#include "interpreter/RealClock.h"

void FrameBudget::measureOnProgramTime() {
    kind_ = Kind::ProgramTime;
    clock_ = nullptr;
}

void FrameBudget::measureOn(Clock clock) {
    kind_ = Kind::Clock;
    clock_ = std::move(clock);
}

void FrameBudget::measureInRealTime() {
    kind_ = Kind::RealTime;
    clock_ = nullptr;
}

void FrameBudget::measureInEvaluations(qint64 perMs) {
    kind_ = Kind::Evaluations;
    clock_ = nullptr;
    perMs_ = std::max<qint64>(1, perMs);
}

void FrameBudget::start(qint32 programNow) {
    startEvaluations_ = evaluations_;
    stride_ = 1;
    sinceReading_ = 0;
    switch (kind_) {
    case Kind::Clock: startMs_ = clock_(); break;
    case Kind::RealTime:
        lastReadingNs_ = RealClock::nsecs();
        startMs_ = RealClock::msecsAt(lastReadingNs_);
        break;
    default: startMs_ = programNow; break;
    }
}

bool FrameBudget::reachedOnClock(qint32 ms) {
    if (kind_ == Kind::Clock) return clock_() - startMs_ >= ms;
    // Calls between readings answer false without touching the clock.
    if (++sinceReading_ < stride_) return false;
    sinceReading_ = 0;
    const qint64 now = RealClock::nsecs();
    const qint64 gap = now - lastReadingNs_;
    lastReadingNs_ = now;
    // Quick readings double the stride up to kMostSkipped; slow ones shrink it in proportion:
    // stride 8 at four times kReadingGapNs becomes 2.
    if (gap < kReadingGapNs / 2)
        stride_ = std::min(2 * stride_, kMostSkipped);
    else if (gap > kReadingGapNs)
        stride_ = int(std::max<qint64>(1, stride_ * kReadingGapNs / gap));
    return RealClock::msecsAt(now) - startMs_ >= ms;
}
