#pragma once
// The benchmarks' app: started headless by the AppDriver in a storage directory of its own,
// optionally on one model's remote screen.
#include <QTemporaryDir>

#include "screens/remote/RemoteControl.h"
#include "screens/remote/RemoteScreen.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "app/Root.h"
#include "tools/driver/AppDriver.h"

struct BenchApp {
    BenchApp() { DebugLog::setSink([](const QString&) {}); }
    QTemporaryDir storage;
    AppDriver app{storage.path()};

    bool start() { return app.start(); }
    RemoteScreen* openRemote(const QString& model) {
        Globals::bleIsConnect = true;
        auto* scene = qobject_cast<RemoteControl*>(app.openScene(model, "RemoteControl"));
        return scene ? scene->screen() : nullptr;
    }
};
