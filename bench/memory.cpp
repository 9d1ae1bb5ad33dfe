// The app's anonymous memory (heap, decoded pictures, caches, the window's backing store: what
// no file backs) on the way a user takes: at home after a fresh start, on the coding screen and
// home again, and after every screen of every model and home again. Each reading lets a few
// frames go by and has the window paint, as it does on the screen. The yardstick is this process
// with the application object and one painted QGraphicsView of the same size, as a minimal Qt
// program has them. A screen left behind should leave nothing behind: the last reading should be
// near the first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTemporaryDir>

#include "display/assets/AssetManager.h"
#include "display/stage/Stage.h"
#include "display/ui/PopUpManager.h"

#include "RemoteApp.h"
#include "app/Root.h"
#include "screens/world/WorldOverlay.h"

namespace {
// Anonymous memory of this process in MB.
double anonymousMb() {
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Anonymous:")) return line.mid(10).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double minimalMb() {
    static double mb = [] {
        QGraphicsScene scene(0, 0, 667, 375);
        scene.addRect(0, 0, 667, 375, QPen(Qt::NoPen), QBrush(QColor("#7cc8ff")));
        QGraphicsView view(&scene);
        view.setFixedSize(1334, 750);
        view.scale(2, 2);
        view.show();
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        return anonymousMb();
    }();
    return mb;
}

// What a user sees of a screen: a few frames, then the window painted.
void settle(AppDriver& app) {
    AppDriver::step(30);
    QCoreApplication::processEvents();
    app.stage()->view()->viewport()->repaint();
    AppDriver::step(2);
}

double decodedMb() { return Globals::ASSET ? double(Globals::ASSET->decodedBytes()) / 1048576.0 : 0; }

void goHome(AppDriver& app) {
    app.root()->showScene(QStringLiteral("Menu"), QStringLiteral("right"));
    AppDriver::stepSeconds(0.6);
    settle(app);
}

// A screen, then whatever it asked (connect now?) answered, as a user does before going on.
void visit(AppDriver& app, const QString& model, const QString& kind) {
    if (!app.openScene(model, kind)) return;
    settle(app);
    PopUpManager::removeAllPopUps(true);
    settle(app);
}

void BM_AnonymousMemory(benchmark::State& state) {
    const double minimal = minimalMb();
    double home = 0, onCoding = 0, coding = 0, everywhere = 0, peak = 0, homeDecoded = 0, everywhereDecoded = 0;
    for (auto _ : state) {
        BenchApp bench;
        if (!bench.start()) {
            state.SkipWithError("the app did not start");
            return;
        }
        AppDriver& app = bench.app;
        app.showView();
        settle(app);
        home = anonymousMb();
        homeDecoded = decodedMb();

        visit(app, Globals::tarvik, QStringLiteral("CodingScreen"));
        onCoding = anonymousMb();
        peak = std::max(peak, onCoding);
        goHome(app);
        coding = anonymousMb();

        const QStringList models{Globals::tarvik, Globals::pimlo, Globals::balanceCar, Globals::Gosmer, Globals::Quillet};
        for (const QString& m : models) {
            for (const QString& kind : {QStringLiteral("FunMenu"), QStringLiteral("RemoteControl"),
                                        QStringLiteral("DiyControl"), QStringLiteral("CodingScreen")}) {
                visit(app, m, kind);
                peak = std::max(peak, anonymousMb());
            }
            if (WorldOverlay* overlay = WorldOverlay::of(app.stage())) {
                overlay->open();
                settle(app);
                peak = std::max(peak, anonymousMb());
                overlay->close();
                settle(app);
            }
        }
        goHome(app);
        everywhere = anonymousMb();
        everywhereDecoded = decodedMb();
    }
    state.counters["minimal_MB"] = minimal;
    state.counters["home_MB"] = home;
    state.counters["home_x_minimal"] = minimal > 0 ? home / minimal : 0;
    state.counters["coding_MB"] = onCoding;
    state.counters["coding_then_home_MB"] = coding;
    state.counters["everywhere_then_home_MB"] = everywhere;
    state.counters["peak_MB"] = peak;
    state.counters["home_decoded_MB"] = homeDecoded;
    state.counters["everywhere_decoded_MB"] = everywhereDecoded;
}
}  // namespace

BENCHMARK(BM_AnonymousMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    minimalMb();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
