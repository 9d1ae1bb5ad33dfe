#pragma once
// The time of a headless run, whose frames are stepped faster than real time and must still
// come out as the app's frames do.
//
// The program's clock is frame time, as on the coding screen: it stands still within a frame.
// The 12 ms budget of a frame is a fixed count of block evaluations, kEvaluationsPerMs for each
// millisecond, about what the app gets through in that time: a busy loop does an app frame's
// work in every frame, and the same project gives the same output on every run and machine. A
// frame whose work runs longer (a procedure without screen refresh may keep its thread for
// 500 ms) makes the next frame come that much later, as the app's next frame would.

#include "interpreter/Interpreter.h"

class RunClock final {
public:
    static constexpr qint64 kEvaluationsPerMs = 25000;

    explicit RunClock(qint64 frameMs) : frameMs_(frameMs) {}

    // Gives the interpreter frame time and the budget in evaluations.
    void drive(Interpreter& interp) const;
    // How far the frame clock moves on before the next frame: a frame, or the last frame's
    // work where that took longer.
    qint64 nextFrameMs(const Interpreter& interp) const;

private:
    qint64 frameMs_;
};
