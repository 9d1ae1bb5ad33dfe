// Wake-ups of the running app per second of real time, counted as timer events on the app's
// thread, on every screen of the app left still: the device menu, each model's function menu and
// remote, the DIY buttons, the coding screen with and without a robot, and the window on the
// robot open on either tab. A still screen should cost none, so a screen that keeps the app awake
// shows up here. And how late a delayed call fires when it is asked for on a still screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "RemoteApp.h"
#include "base/FrameClock.h"
#include "display/stage/FrameTicker.h"
#include "display/stage/Stage.h"
#include "screens/world/WorldOverlay.h"
#include "screens/world/WorldPanel.h"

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

enum class Window { Closed, WorldTab, LogTab };

// One still screen: the scene of `kind` for `model` (none: the device menu), reached with the
// model's virtual robot connected or not, and the window on the robot as `window` says.
struct StillScreen {
    QString name;
    QString model;
    QString kind;
    bool robot = false;
    Window window = Window::Closed;
};

QList<StillScreen> stillScreens() {
    const QStringList models{Globals::tarvik, Globals::pimlo, Globals::balanceCar, Globals::Gosmer, Globals::Quillet};
    QList<StillScreen> out{{"DeviceMenu", {}, {}}};
    for (const QString& m : models) out << StillScreen{"FunctionMenu/" + m, m, "FunMenu"};
    for (const QString& m : models) out << StillScreen{"Remote/" + m, m, "RemoteControl", true};
    out << StillScreen{"Diy/" + Globals::tarvik, Globals::tarvik, "DiyControl", true}
        << StillScreen{"Coding/NoRobot", Globals::tarvik, "CodingScreen", false}
        << StillScreen{"Coding/Robot", Globals::tarvik, "CodingScreen", true}
        << StillScreen{"WorldPanel/WorldTab", Globals::tarvik, "RemoteControl", true, Window::WorldTab}
        << StillScreen{"WorldPanel/LogTab", Globals::tarvik, "RemoteControl", true, Window::LogTab};
    return out;
}

// Brings the app to the screen; false when it could not.
bool show(BenchApp& bench, const StillScreen& s) {
    if (!bench.start()) return false;
    if (s.kind.isEmpty()) return true;
    Scene* scene = s.robot ? bench.app.openSceneConnected(s.model, s.kind) : bench.app.openScene(s.model, s.kind);
    if (!scene) return false;
    if (s.window == Window::Closed) return true;
    WorldOverlay* overlay = WorldOverlay::of(bench.app.stage());
    if (!overlay) return false;
    overlay->open();
    if (!overlay->panel()) return false;
    overlay->panel()->setTab(s.window == Window::WorldTab ? WorldPanel::Tab::World : WorldPanel::Tab::Log);
    return overlay->isOpen();
}

void measure(benchmark::State& state, const StillScreen& screen) {
    BenchApp bench;
    if (!show(bench, screen)) {
        state.SkipWithError("the screen could not be shown");
        return;
    }
    FrameTicker ticker;
    ticker.start();
    // Let the screen settle, and what was left from reaching it go by (the link's check after
    // connecting); a call that keeps coming back is still there after the wait, and is counted.
    runFor(1000);
    for (int i = 0; i < 50 && FrameClock::shared().nextDue() >= 0; ++i) runFor(100);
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
}  // namespace

BENCHMARK(BM_DelayedCallOnAStillScreen)->Iterations(8)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    for (const StillScreen& s : stillScreens())
        benchmark::RegisterBenchmark(("BM_StillScreen/" + s.name).toStdString().c_str(),
                                     [s](benchmark::State& state) { measure(state, s); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
