#include "display/stage/FontWarmUp.h"

#include <QFontDatabase>

#include "display/stage/WaitingWork.h"

namespace {
// The one warm-up running; only the GUI thread reads or sets it.
FontWarmUp* current = nullptr;
}  // namespace

FontWarmUp::FontWarmUp(QStringList families) {
    // A second warm-up while one runs has nothing left to do.
    if (current) return;
    current = this;
    // Qt makes the platform's font database on its first use, without a lock, and asking for a
    // family (below) uses it before taking the font database's lock: made here first, on the GUI
    // thread, it is not made twice at once when that thread meets a font meanwhile. Making it
    // reads no font.
    QFontDatabase::standardSizes();
    worker_ = std::thread([this, families = std::move(families)] {
        // A new thread may be run first on its parent's processor: giving way at once lets the
        // GUI thread carry on building the first screen while this one moves to an idle core.
        std::this_thread::yield();
        for (const QString& family : families) QFontDatabase::hasFamily(family);
        done_ = true;
        WaitingWork::wake();
    });
}

FontWarmUp::~FontWarmUp() { join(); }

void FontWarmUp::join() {
    if (worker_.joinable()) worker_.join();
    if (current == this) current = nullptr;
}

bool FontWarmUp::ready() { return !current || current->done_; }

void FontWarmUp::wait() {
    if (current) current->join();
}
