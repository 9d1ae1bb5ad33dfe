#include "display/stage/FontWarmUp.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>

namespace {
// The one warm-up running; only the GUI thread reads or sets it.
FontWarmUp* current = nullptr;
}  // namespace

FontWarmUp::FontWarmUp(QStringList families) {
    // A second warm-up while one runs has nothing left to do.
    if (current) return;
    current = this;
    worker_ = std::thread([this, families = std::move(families)] {
        // A new thread may be run first on its parent's processor: giving way at once lets the
        // GUI thread carry on while this one moves to an idle core.
        std::this_thread::yield();
        // The configuration Qt's font database loads on its first query; loaded once a process.
        FcInit();
        std::unique_lock lock(mutex_);
        decided_.wait(lock, [this] { return released_; });
        if (!askDatabase_) return;
        lock.unlock();
        for (const QString& family : families) QFontDatabase::hasFamily(family);
    });
    if (QGuiApplication::instance()) applicationMade();
}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::release(bool askDatabase) {
    {
        std::lock_guard lock(mutex_);
        if (released_) return;
        released_ = true;
        askDatabase_ = askDatabase;
    }
    decided_.notify_one();
}

void FontWarmUp::applicationMade() { release(true); }

void FontWarmUp::finish() {
    release(false);
    if (worker_.joinable()) worker_.join();
    if (current == this) current = nullptr;
}

void FontWarmUp::wait() {
    if (!current) return;
    if (QGuiApplication::instance()) current->applicationMade();
    current->finish();
}
