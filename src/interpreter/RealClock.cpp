/*
 * Measures elapsed steady time from a start point that the first call fixes.
 */
#include "interpreter/RealClock.h"

#include <chrono>

qint64 RealClock::nsecs() {
    using namespace std::chrono;
    static const steady_clock::time_point since = steady_clock::now();
    return duration_cast<nanoseconds>(steady_clock::now() - since).count();
}
