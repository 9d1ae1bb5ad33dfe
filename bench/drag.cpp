// A finger circling the Tarvik remote's knob, and swipes of the home screen's cards (whose
// scale tweens), while the real window repaints after every move or frame, as on a device.
// CPU time is the whole process's, paint threads included; "paints" counts the repaints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsView>
#include <QtMath>

#include "RemoteApp.h"
#include "display/stage/Stage.h"
#include "screens/menus/CardCarousel.h"
#include "screens/menus/Menu.h"
#include "screens/remote/JoyStick.h"

namespace {
// Measures the path from finger input to painted window. Both benchmarks start a BenchApp, show
// its stage in a view and put a PaintEvents filter on the viewport, which is where a graphics view
// receives its paint events. They then alternate finger moves, app steps and paintPending(), so
// one move's changes are painted before the next move arrives.
class PaintEvents final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        // False passes the event on, so the viewport still paints what is counted.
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
    // When the start fails, openRemote() is not called and the null screen leads to the skip
    // below.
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
        // Reset on each pass, so the counter reported at the end covers the last pass alone.
        paints.count = 0;
        bench.app.press(home);
        for (int i = 1; i <= kMoves; ++i) {
            // Sixty moves make a turn, so 120 make two: i = 15 gives a quarter turn, offset (0,
            // r), and i = 60 is back at (r, 0).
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
    // Counts moves as items; the press, the release and their repaints are spread over them.
    state.SetItemsProcessed(qint64(state.iterations()) * kMoves);
    view->viewport()->removeEventFilter(&paints);
}
void BM_CardSwipe(benchmark::State& state) {
    BenchApp bench;
    auto* menu = bench.start() ? qobject_cast<Menu*>(bench.app.activeScene()) : nullptr;
    if (!menu || !menu->carousel()) {
        state.SkipWithError("no home screen");
        return;
    }
    QGraphicsView* view = bench.app.stage()->createView();
    view->show();
    PaintEvents paints;
    view->viewport()->installEventFilter(&paints);
    paintPending();
    const QPointF c(bench.app.stage()->stageWidth() / 2, bench.app.stage()->stageHeight() / 2);
    auto swipe = [&](qreal dx) {
        bench.app.press(c);
        for (int i = 1; i <= 8; ++i) {
            AppDriver::step();
            // Eight equal parts: for dx = -160 the finger goes 20 units left per move.
            bench.app.move(c + QPointF(dx * i / 8, 0));
            paintPending();
        }
        bench.app.release(c + QPointF(dx, 0));
        // These frames are timed too: a swipe makes 8 + 40 paintPending() calls, a pass of two
        // swipes 96.
        for (int i = 0; i < 40; ++i) {  // the cards settle and resize
            AppDriver::step();
            paintPending();
        }
    };
    for (auto _ : state) {
        paints.count = 0;
        swipe(-160);
        swipe(160);
    }
    state.counters["paints"] = double(paints.count);
    view->viewport()->removeEventFilter(&paints);
}
}  // namespace

// Wall time decides when the two seconds are reached, while the CPU column covers the process.
BENCHMARK(BM_CardSwipe)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JoystickDrag)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    // The platform setting is left untouched, so the views open on whichever one the environment
    // selects.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
