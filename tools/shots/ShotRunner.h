#pragma once
// The screenshot tool's registry: each subsystem adds scripts that drive the headless app to a
// screen and save it. Every script starts from fresh preferences in a storage of its own.

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "tools/driver/AppDriver.h"

class QImage;
class QTemporaryDir;

// A screen to render on: name, size in device pixels, density.
struct ShotDevice {
    QString name;
    QSize pixels;
    double dpi;
    bool everyScript = false;  // renders the phone's scripts too, not only those for every device
};

class ShotContext {
public:
    ShotContext(QString outDir, ShotDevice device);
    ~ShotContext();

    AppDriver& app() { return *app_; }
    const ShotDevice& device() const { return device_; }
    // Starts the app (fresh state) on this context's device.
    bool start();
    // Saves the stage as OUT/<device>-<name>.png.
    bool save(const QString& name);
    // Saves the stage as it is, without stepping (for use inside an event handler).
    bool saveNow(const QString& name);
    // Saves a picture made by the script itself as OUT/<device>-<name>.png.
    bool saveImage(const QString& name, const QImage& image);
    int saved() const { return saved_; }

private:
    QString outDir_;
    ShotDevice device_;
    std::unique_ptr<QTemporaryDir> storage_;
    std::unique_ptr<AppDriver> app_;
    int saved_ = 0;
};

using ShotScript = std::function<void(ShotContext&)>;

class ShotRegistry {
public:
    struct Entry {
        QString name;
        ShotScript script;
        bool everyDevice;  // false: the phone only
    };
    static std::vector<Entry>& all();
};

// At namespace scope in a shots file: static RegisterShots shots("menus", [](ShotContext& c) {...});
struct RegisterShots {
    RegisterShots(const char* name, ShotScript script, bool everyDevice = false) {
        ShotRegistry::all().push_back({QString::fromUtf8(name), std::move(script), everyDevice});
    }
};

class ShotRunner {
public:
    // With `only`, just the scripts whose names start with one of its texts run.
    explicit ShotRunner(QString outDir, QStringList only = {}) : outDir_(std::move(outDir)), only_(std::move(only)) {}
    // Runs every chosen script; returns how many pictures were written.
    int run();

private:
    QString outDir_;
    QStringList only_;
};
