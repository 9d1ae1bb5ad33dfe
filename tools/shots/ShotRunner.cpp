/*
 * Runs the registered scripts on the screens each is meant for and counts the pictures written.
 * Every pair of script and device gets a context of its own, holding a temporary folder and an app
 * that stores its data there. save() steps the app and goes on through saveNow() to saveImage(),
 * which alone raises the count that run() adds up.
 */
#include "tools/shots/ShotRunner.h"

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "base/Logger.h"

namespace {
const std::vector<ShotDevice> kDevices = {
    {"phone", QSize(1334, 750), 326},
    {"notched", QSize(2340, 1080), 400},
    {"tablet", QSize(2048, 1536), 264},
    // The Raspberry Pi's 7-inch touch display and the common Linux tablets: every screen.
    {"pi", QSize(800, 480), 133, true},
    {"wxga", QSize(1280, 800), 149, true},
    {"wuxga", QSize(1920, 1200), 224, true},
};
}  // namespace

std::vector<ShotRegistry::Entry>& ShotRegistry::all() {
    // Created at the first call, so a registration from another source file can run before this
    // file's own statics are set up.
    static std::vector<Entry> entries;
    return entries;
}

ShotContext::ShotContext(QString outDir, ShotDevice device) : outDir_(std::move(outDir)), device_(std::move(device)) {
    storage_ = std::make_unique<QTemporaryDir>();
    app_ = std::make_unique<AppDriver>(storage_->path());
}

// The app goes first, while the folder it was given still exists.
ShotContext::~ShotContext() { app_.reset(); }

bool ShotContext::start() { return app_->start(device_.pixels, device_.dpi); }

bool ShotContext::save(const QString& name) {
    AppDriver::step(2);
    return saveNow(name);
}

bool ShotContext::saveNow(const QString& name) { return saveImage(name, app_->grab()); }

bool ShotContext::saveImage(const QString& name, const QImage& image) {
    const QString path = QStringLiteral("%1/%2-%3.png").arg(outDir_, device_.name, name);
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    ++saved_;
    return true;
}

int ShotRunner::run() {
    DebugLog::setSink([](const QString&) {});
    int written = 0;
    for (const auto& entry : ShotRegistry::all()) {
        const bool chosen = only_.isEmpty() || std::any_of(only_.begin(), only_.end(), [&](const QString& prefix) {
            return entry.name.startsWith(prefix);
        });
        if (!chosen) continue;
        for (const ShotDevice& device : kDevices) {
            // A script registered without everyDevice, such as "messages", runs on phone, pi, wxga
            // and wuxga, but not on notched or tablet.
            if (!entry.everyDevice && !device.everyScript && device.name != "phone") continue;
            ShotContext context(outDir_, device);
            entry.script(context);
            written += context.saved();
        }
    }
    return written;
}
