// The cost of the robot's world panel per frame: the app stepped one frame with the virtual
// Tarvik driving round, then the stage repainted where the panel is, as the screen would.
// Closed, the panel adds nothing to a frame; open on the world tab it adds its frame handler
// and its paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include "link/ble/Controller.h"
#include "base/Platform.h"
#include "display/stage/Stage.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "app/Root.h"
#include "link/robots/VirtualRobot.h"
#include "tools/driver/AppDriver.h"
#include "screens/world/WorldOverlay.h"
#include "screens/world/WorldPanel.h"
#include "screens/world/WorldView.h"

namespace {
struct Session {
    QTemporaryDir storage;
    std::unique_ptr<AppDriver> app;
    WorldOverlay* overlay = nullptr;
    QImage screen;

    bool start() {
        app = std::make_unique<AppDriver>(storage.path());
        if (!app->start()) return false;
        Globals::currentDevive = Globals::tarvik;
        if (!AppDriver::connectVirtualRobot()) return false;
        app->root()->showScene("RemoteControl", "left");
        AppDriver::stepSeconds(0.7);
        overlay = WorldOverlay::of(app->stage());
        if (!overlay) return false;
        // Driving round in circles, lights on.
        AppDriver::currentRobot()->state().leftLight = LampColor(255, 0, 0);
        Globals::bleControl->writeCharacteristic(R"({"N":2,"D1":6,"D2":200})");
        AppDriver::stepSeconds(0.3);
        screen = QImage(app->stage()->size().toSize() * 2, QImage::Format_ARGB32_Premultiplied);
        return true;
    }

    // One frame: the clock, then the part of the stage the panel covers painted again.
    void frame(const QRectF& area) {
        AppDriver::step();
        QPainter p(&screen);
        app->stage()->scene().render(&p, QRectF(area.topLeft() * 2, area.size() * 2), area);
    }
};

// The part of the screen a moving robot dirties each frame: the world view (the panel's other
// parts change only when their texts do). Closed, the same place shows the scene below.
QRectF worldArea(Session& s) {
    s.overlay->open();
    WorldView* view = s.overlay->panel()->worldView();
    const QRectF area = view->mapRectToScene(view->boundingRect());
    s.overlay->close();
    return area;
}

void BM_FrameWithPanelClosed(benchmark::State& state) {
    Session s;
    if (!s.start()) {
        state.SkipWithError("the app did not start");
        return;
    }
    const QRectF area = worldArea(s);
    for (auto _ : state) s.frame(area);
}

void BM_FrameWithPanelOpen(benchmark::State& state) {
    Session s;
    if (!s.start()) {
        state.SkipWithError("the app did not start");
        return;
    }
    const QRectF area = worldArea(s);
    s.overlay->open();
    for (auto _ : state) s.frame(area);
}

// The whole open panel painted again every frame, as when it is dragged about.
void BM_FrameWithPanelOpenWholePanelPainted(benchmark::State& state) {
    Session s;
    if (!s.start()) {
        state.SkipWithError("the app did not start");
        return;
    }
    s.overlay->open();
    WorldPanel* panel = s.overlay->panel();
    const QRectF area = panel->mapRectToScene(QRectF(0, 0, panel->panelWidth(), panel->panelHeight()));
    for (auto _ : state) s.frame(area);
}
}  // namespace

BENCHMARK(BM_FrameWithPanelClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithPanelOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithPanelOpenWholePanelPainted)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::setInstallDir(QCoreApplication::applicationDirPath());
    DebugLog::setSink([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
