#pragma once
// The time of a headless run, whose frames are stepped faster than real time.
//
// The program's clock is frame time that moves on by 1 ms at each reading within a frame, up to
// the frame's end (ProjectRunner::steppedClock is one). The work clock counts the same readings
// but does not stop at the frame's end: the interpreter measures its 12 ms frame budget and its
// 500 ms warp limit on it, so a warp procedure that waits, waits for the robot or loops for ever
// still gives the frame back, however long the program's time stands still within it. Up to the
// frame's end the two agree, so a program that never reaches the end of a frame runs exactly as
// on the program's clock alone.

#include "interpreter/Interpreter.h"

#include <memory>

class RunClock final {
public:
    explicit RunClock(qint64 frameMs);

    Interpreter::Clock programClock() const;
    Interpreter::Clock workClock() const;

private:
    struct Frame {
        qint64 start = -1;
        qint64 readings = 0;  // of the program's clock, after the first
    };
    qint64 frameMs_;
    std::shared_ptr<Frame> frame_;
};
