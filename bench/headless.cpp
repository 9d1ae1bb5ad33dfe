// The loop "repeat 1,000,000: change v by 1" stepped as the coding screen steps it (frame time,
// a 12 ms budget in real time, a frame every 16 ms) and as a headless run steps it (RunClock:
// the budget in block evaluations). Prints one line:
//   1000000 x change v by 1: app frames=A (X ms), headless frames=H (Y ms, Z simulated ms)
// A headless frame does an app frame's work when H is near A on the machine the app runs on.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "base/FrameClock.h"
#include "base/Logger.h"
#include "display/Globals.h"
#include "CountingLoop.h"
#include "interpreter/BlockRuntime.h"
#include "interpreter/CodingApp.h"
#include "interpreter/Interpreter.h"
#include "link/RunClock.h"
#include "program/Block.h"
#include "program/ProgramObj.h"
#include "program/Specs.h"

namespace {
constexpr int kIterations = 1000000;
constexpr qint64 kFrameMs = 16;

struct Run {
    int frames = 0;
    qint64 realMs = 0;
    qint64 simulatedMs = 0;
};

// Steps the loop to its end; `setUp` gives the interpreter its clock and budget, `nextFrame`
// says how far the frame clock moves on after each frame.
Run run(const std::function<void(Interpreter&)>& setUp, const std::function<qint64(const Interpreter&)>& nextFrame) {
    SilentApp app;
    ProgramObj program;
    Interpreter interp(&app, Globals::tarvik);
    setUp(interp);
    BlockRuntime runtime(&app, &interp, &program);
    addCountingLoop(program, kIterations);
    FrameClock& clock = FrameClock::shared();
    runtime.startGreenFlags();
    clock.advance(kFrameMs);
    const qint64 start = clock.now();
    Run r;
    QElapsedTimer t;
    t.start();
    qint64 next = kFrameMs;
    while (interp.threadCount() > 0) {
        clock.advance(next);
        runtime.stepRuntime();
        next = nextFrame(interp);
        ++r.frames;
    }
    r.realMs = t.elapsed();
    r.simulatedMs = clock.now() - start;
    program.deleteScripts();
    return r;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    DebugLog::setSink([](const QString&) {});
    Globals::currentDevive = Globals::tarvik;
    const Run app = run(
        [](Interpreter& in) {
            in.setClock([] { return qint32(FrameClock::shared().now()); });
            in.setRealTimeBudget();
        },
        [](const Interpreter&) { return kFrameMs; });
    const RunClock time(kFrameMs);
    const Run headless = run([&time](Interpreter& in) { time.drive(in); },
                             [&time](const Interpreter& in) { return time.nextFrameMs(in); });
    std::printf("%d x change v by 1: app frames=%d (%lld ms), headless frames=%d (%lld ms, %lld simulated ms)\n",
                kIterations, app.frames, static_cast<long long>(app.realMs), headless.frames,
                static_cast<long long>(headless.realMs), static_cast<long long>(headless.simulatedMs));
    return 0;
}
