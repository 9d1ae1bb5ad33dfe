#pragma once
// The coding benchmarks' app: started headless by the AppDriver in a storage folder of its own
// on Tarvik's coding screen, with the first visit's note put away; and the main that runs the
// benchmarks and stops the app before Qt goes.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "app/Root.h"
#include "base/Logger.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "screens/coding/CodingScreen.h"
#include "tools/driver/AppDriver.h"

inline std::unique_ptr<QTemporaryDir> g_storage;
inline std::unique_ptr<AppDriver> g_app;

// A fresh app on the coding screen, with a robot connected when `linkUp`.
inline CodingScreen* openCodingScreen(bool linkUp) {
    if (g_app) g_app->stop();
    g_storage = std::make_unique<QTemporaryDir>();
    g_app = std::make_unique<AppDriver>(g_storage->path());
    if (!g_app->start()) return nullptr;
    Globals::currentDevive = Globals::tarvik;
    if (linkUp && !AppDriver::connectVirtualRobot()) return nullptr;
    g_app->root()->showScene("CodingScreen", "left");
    AppDriver::stepSeconds(0.7);
    if (Notify::canShow() && Notify::getInstance().isShown()) Notify::getInstance().hideNotify();
    AppDriver::stepSeconds(0.3);
    return qobject_cast<CodingScreen*>(g_app->activeScene());
}

inline int runCodingBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DebugLog::setSink([](const QString&) {});  // the debug log of every request would be the cost measured
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_app) g_app->stop();
    g_app.reset();
    return 0;
}
