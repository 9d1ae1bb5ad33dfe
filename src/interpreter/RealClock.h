#pragma once
// The application's millisecond clock: monotonic real time since its first use.

#include <QtGlobal>

class RealClock final {
public:
    // Nanoseconds since the first use of this clock.
    static qint64 nsecs();
    // Milliseconds since the first use of this clock.
    static qint32 msecs() { return msecsAt(nsecs()); }
    static qint32 msecsAt(qint64 ns) { return qint32(ns / 1000000); }
};
