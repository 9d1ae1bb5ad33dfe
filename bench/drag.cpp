// A finger circling the Tarvik remote's knob while the real window repaints after every move,
// as dragging the joystick does on a device. CPU time is the whole process's, paint threads
// included; "paints" counts the window's repaints per drag.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsView>
#include <QtMath>

#include "RemoteApp.h"
#include "platform/display/Stage.h"
#include "remote/JoyStick.h"

namespace {
class PaintEvents final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
    long long count = 0;
};

void paintPending() {
    // The scene's change notice, then the window's repaint.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void BM_JoystickDrag(benchmark::State& state) {
    BenchApp bench;
    RemoteScreen* screen = bench.start() ? bench.openRemote(Globals::tarvik) : nullptr;
    if (!screen || !screen->joyStick()) {
        state.SkipWithError("no Tarvik remote");
        return;
    }
    QGraphicsView* view = bench.app.stage()->createView();
    view->show();
    PaintEvents paints;
    view->viewport()->installEventFilter(&paints);
    paintPending();
    const QPointF home = AppDriver::centreOf(screen->joyStick()->stick());
    const qreal r = screen->joyStick()->radius() * 0.8;
    constexpr int kMoves = 120;
    for (auto _ : state) {
        paints.count = 0;
        bench.app.press(home);
        for (int i = 1; i <= kMoves; ++i) {
            const double a = 2 * M_PI * i / 60.0;
            bench.app.move(home + QPointF(r * std::cos(a), r * std::sin(a)));
            AppDriver::step();
            paintPending();
        }
        bench.app.release(home);
        AppDriver::step();
        paintPending();
    }
    state.counters["paints"] = double(paints.count);
    state.SetItemsProcessed(qint64(state.iterations()) * kMoves);
    view->viewport()->removeEventFilter(&paints);
}
}  // namespace

BENCHMARK(BM_JoystickDrag)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
