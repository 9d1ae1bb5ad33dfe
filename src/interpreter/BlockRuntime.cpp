/*
 * Starts, stops and installs programs on one interpreter; starting and installing both go through
 * stopAll first. The constructor points the interpreter's stopAllHook at this object and the
 * destructor clears it, so the interpreter must outlive the runtime.
 */
#include "interpreter/BlockRuntime.h"

#include "program/Block.h"
#include "interpreter/CodingApp.h"
#include "interpreter/Interpreter.h"
#include "program/ProgramObj.h"
#include "base/FrameClock.h"

BlockRuntime::BlockRuntime(CodingApp* app, Interpreter* in, ProgramObj* prog) : _app(app), interp(in), program(prog) {
    interp->stopAllHook = [this] { stopAll(); };
}

BlockRuntime::~BlockRuntime() { interp->stopAllHook = nullptr; }

void BlockRuntime::stepRuntime() { interp->stepThreads(); }

void BlockRuntime::stopAll() {
    // Threads stop before the highlights are cleared, and the app is told last.
    interp->stopAllThreads();
    clearRunFeedback();
    if (_app) _app->threadStoped();
}

void BlockRuntime::startGreenFlags() {
    stopAll();
    FrameClock::shared().callLater(
        0,
        [this] {
            for (Block* top : program->scripts)
                if (top && top->op == QLatin1String("whenGreenFlag")) interp->toggleThread(top, program);
        },
        &guard_);
}

void BlockRuntime::installProject(const std::function<void(ProgramObj*)>& show) {
    stopAll();
    program->clearCaches();
    // Numbered before show runs, so it receives blocks that already have their numbers.
    program->numberBlocks();
    if (show) show(program);
}

QStringList BlockRuntime::allVarNames() const { return program->varNames(); }

void BlockRuntime::clearRunFeedback() {
    program->allBlocksDo([](Block* b) { b->hideRunFeedback(); });
}
