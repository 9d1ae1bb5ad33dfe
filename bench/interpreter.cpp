// The interpreter's speed on the simplest loop, "repeat 1,000,000: change v by 1", stepped
// frame by frame as the coding screen steps it, next to the same loop in CPython and in Lua 5.4
// measured in the same run on the same machine. Prints one line:
//   block loop ns/iteration: blocks=X python=Y lua=Z
// and, from a count of this program's heap allocations, how many the stepping made per loop pass.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "program/Specs.h"
#include "program/Block.h"
#include "CountingLoop.h"
#include "interpreter/BlockRuntime.h"
#include "interpreter/CodingApp.h"
#include "interpreter/Interpreter.h"
#include "program/ProgramObj.h"
#include "program/Variable.h"
#include "base/FrameClock.h"
#include "display/Globals.h"
#include "base/Logger.h"

// Every heap allocation of this program is counted.
static std::atomic<long long> allocations{0};
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr int kIterations = 1000000;
long long loopAllocations = 0;

double blocksNsPerIteration() {
    SilentApp app;
    ProgramObj program;
    Interpreter interp(&app, Globals::tarvik);
    BlockRuntime runtime(&app, &interp, &program);
    addCountingLoop(program, kIterations);
    runtime.startGreenFlags();
    FrameClock::shared().advance(16);
    // The first frame binds the blocks' operations; the count starts after it.
    runtime.stepRuntime();
    const long long before = allocations.load();
    QElapsedTimer t;
    t.start();
    int frames = 1;
    while (interp.threadCount() > 0) {
        runtime.stepRuntime();
        ++frames;
    }
    const double ns = static_cast<double>(t.nsecsElapsed());
    loopAllocations = allocations.load() - before;
    const double v = program.lookupVar(QStringLiteral("v"))->value.toDouble();
    if (v != kIterations) std::fprintf(stderr, "wrong result: v = %g after %d frames\n", v, frames);
    program.deleteScripts();
    return ns / kIterations;
}

// Runs a script that prints the loop's own time in nanoseconds; -1 if the interpreter is missing.
double externalNsPerIteration(const QString& program, const QStringList& args, const QByteArray& script) {
    const QString exe = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (exe.isEmpty()) return -1;
    QProcess p;
    p.start(exe, args);
    p.write(script);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return -1;
    bool ok = false;
    const double ns = p.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ns / kIterations : -1;
}

const QByteArray kPython =
    "import time\n"
    "n = 1000000\n"
    "v = 0\n"
    "i = 0\n"
    "t = time.perf_counter_ns()\n"
    "while i < n:\n"
    "    v += 1\n"
    "    i += 1\n"
    "print(time.perf_counter_ns() - t)\n";

const QByteArray kLua =
    "n = 1000000\n"
    "v = 0\n"
    "local t = os.clock()\n"
    "for i = 1, n do v = v + 1 end\n"
    "print(string.format('%.0f', (os.clock() - t) * 1e9))\n";
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qapp(argc, argv);
    DebugLog::setSink([](const QString&) {});
    Globals::currentDevive = Globals::tarvik;
    // The best of three runs of each, so a busy moment of the machine counts less.
    double blocks = 1e18, python = 1e18, lua = 1e18;
    for (int run = 0; run < 3; ++run) {
        blocks = std::min(blocks, blocksNsPerIteration());
        const double p = externalNsPerIteration(QStringLiteral("python3"), {QStringLiteral("-")}, kPython);
        const double l = externalNsPerIteration(QStringLiteral("lua5.4"), {QStringLiteral("-")}, kLua);
        python = p < 0 ? p : std::min(python, p);
        lua = l < 0 ? l : std::min(lua, l);
    }
    std::printf("block loop ns/iteration: blocks=%.1f python=%.1f lua=%.1f\n", blocks, python, lua);
    std::printf("block loop heap allocations after the first frame: %lld in %d iterations\n", loopAllocations,
                kIterations);
    return 0;
}
