// Wake-ups of the running app per second of real time, counted as timer events on the app's
// thread: a still home screen, and a remote screen whose per-frame handler keeps frames coming.
// And how late a delayed call fires when it is asked for on a still screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <QTimer>

#include "RemoteApp.h"
#include "base/FrameClock.h"
#include "display/stage/FrameTicker.h"

namespace {
class TimerEvents final : public QObject {
public:
    TimerEvents() { qApp->installEventFilter(this); }
    ~TimerEvents() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Timer) ++count;
        return false;
    }
    long long count = 0;
};

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void measure(benchmark::State& state, const QString& model) {
    BenchApp bench;
    if (!bench.start() || (!model.isEmpty() && !bench.openRemote(model))) {
        state.SkipWithError("the app did not start");
        return;
    }
    FrameTicker ticker;
    ticker.start();
    runFor(1000);  // let the screen settle
    constexpr int kWindowMs = 3000;
    double perSecond = 0;
    for (auto _ : state) {
        TimerEvents events;
        runFor(kWindowMs);
        perSecond = double(events.count - 1) / (kWindowMs / 1000.0);  // less the window's own timer
    }
    state.counters["wakeups_per_s"] = perSecond;
    ticker.stop();
}

void BM_StillHomeScreen(benchmark::State& state) { measure(state, {}); }

void BM_DelayedCallOnAStillScreen(benchmark::State& state) {
    BenchApp bench;
    if (!bench.start()) {
        state.SkipWithError("the app did not start");
        return;
    }
    FrameTicker ticker;
    ticker.start();
    runFor(500);
    QList<double> late;
    for (auto _ : state) {
        QElapsedTimer asked;
        asked.start();
        QEventLoop loop;
        FrameClock::shared().callLater(0.25, [&] {
            late << double(asked.nsecsElapsed()) / 1e6 - 250.0;
            loop.quit();
        });
        loop.exec();
        runFor(100);
    }
    std::sort(late.begin(), late.end());
    state.counters["late_ms_median"] = late.isEmpty() ? 0 : late[late.size() / 2];
    state.counters["late_ms_max"] = late.isEmpty() ? 0 : late.last();
    ticker.stop();
}
void BM_PimloRemoteScreen(benchmark::State& state) { measure(state, Globals::pimlo); }
}  // namespace

BENCHMARK(BM_StillHomeScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PimloRemoteScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DelayedCallOnAStillScreen)->Iterations(8)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
