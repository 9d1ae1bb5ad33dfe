/*
 * Paces a headless run by counting block evaluations instead of measuring time.
 */
#include "link/RunClock.h"

#include <algorithm>

#include "base/FrameClock.h"

void RunClock::drive(Interpreter& interp) const {
    interp.setClock([] { return qint32(FrameClock::shared().now()); });
    interp.setEvaluationBudget(kEvaluationsPerMs);
}

qint64 RunClock::nextFrameMs(const Interpreter& interp) const {
    // Rounds up: 25001 evaluations count as 2 ms.
    const qint64 workMs = (interp.evaluationsInFrame() + kEvaluationsPerMs - 1) / kEvaluationsPerMs;
    return std::max(frameMs_, workMs);
}
