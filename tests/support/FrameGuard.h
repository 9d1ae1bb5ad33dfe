#pragma once
// A bound on one frame's stepping, for the tests of loops that never end. It wraps the
// interpreter's clock and counts how often the interpreter reads it within one frame of the frame
// clock: the interpreter reads it at least once a pass, so a frame whose stepping never ends (the
// budget no longer ends a loop without waits) fails the test with a message at the bound instead
// of hanging it until the test runner gives up.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "base/FrameClock.h"
#include "interpreter/Interpreter.h"

class FrameGuard final {
public:
    // Thrown at the bound, after the failure is recorded: it takes the test out of the frame.
    struct Runaway : std::runtime_error {
        Runaway() : std::runtime_error("a frame's stepping never ended") {}
    };

    // `clock`, read through a count that starts again with every frame.
    static Interpreter::Clock bound(Interpreter::Clock clock, int maxReadingsPerFrame) {
        struct Count {
            qint64 frame = -1;
            int readings = 0;
        };
        auto count = std::make_shared<Count>();
        return [clock = std::move(clock), count, maxReadingsPerFrame] {
            const qint64 frame = FrameClock::shared().now();
            if (frame != count->frame) {
                count->frame = frame;
                count->readings = 0;
            }
            if (++count->readings > maxReadingsPerFrame) {
                ADD_FAILURE() << "the stepping of the frame at " << frame << " ms read the clock more than "
                              << maxReadingsPerFrame << " times: the frame budget no longer ends a loop without waits";
                throw Runaway();
            }
            return clock();
        };
    }
};
