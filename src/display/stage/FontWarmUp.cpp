#include "display/stage/FontWarmUp.h"

#include <QFontDatabase>

namespace {
// The one warm-up running; only the GUI thread reads or sets it.
FontWarmUp* current = nullptr;
}  // namespace

FontWarmUp::FontWarmUp(QStringList families) {
    // A second warm-up while one runs has nothing left to do.
    if (current) return;
    current = this;
    worker_ = std::thread([families = std::move(families)] {
        // A new thread may be run first on its parent's processor: giving way at once lets the
        // GUI thread carry on building the first screen while this one moves to an idle core.
        std::this_thread::yield();
        for (const QString& family : families) QFontDatabase::hasFamily(family);
    });
}

FontWarmUp::~FontWarmUp() { join(); }

void FontWarmUp::join() {
    if (worker_.joinable()) worker_.join();
    if (current == this) current = nullptr;
}

void FontWarmUp::wait() {
    if (current) current->join();
}
