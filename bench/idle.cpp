// Wake-ups of the running app per second of real time, counted as timer events on the app's
// thread: a still home screen, and a remote screen whose per-frame handler keeps frames coming.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include "RemoteApp.h"
#include "platform/display/FrameTicker.h"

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
void BM_PimloRemoteScreen(benchmark::State& state) { measure(state, Globals::pimlo); }
}  // namespace

BENCHMARK(BM_StillHomeScreen)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PimloRemoteScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
