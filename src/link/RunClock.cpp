#include "link/RunClock.h"

#include <algorithm>

#include "base/FrameClock.h"

RunClock::RunClock(qint64 frameMs) : frameMs_(frameMs), frame_(std::make_shared<Frame>()) {}

Interpreter::Clock RunClock::programClock() const {
    return [frame = frame_, last = frameMs_ - 1] {
        const qint64 now = FrameClock::shared().now();
        if (now != frame->start) {
            frame->start = now;
            frame->readings = 0;
        } else {
            ++frame->readings;
        }
        return qint32(now + std::min(frame->readings, last));
    };
}

Interpreter::Clock RunClock::workClock() const {
    // Reading it is no work of its own: only the program's readings count.
    return [frame = frame_] {
        const qint64 now = FrameClock::shared().now();
        return qint32(now == frame->start ? now + frame->readings : now);
    };
}
