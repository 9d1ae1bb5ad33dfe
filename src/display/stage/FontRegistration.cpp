/*
 * Runs one font registration at a time on a worker and keeps its last result, which is false until
 * one has succeeded.
 */
#include "display/stage/FontRegistration.h"

#include "display/stage/DisplayPlatform.h"

namespace {
std::future<bool> g_pending;
bool g_result = false;
}  // namespace

void FontRegistration::start(const QString& file, const QString& family) {
    wait();
    g_pending = std::async(std::launch::async, [file, family] {
        return DisplayPlatform::registerFont(file, family);
    });
}

bool FontRegistration::wait() {
    // get() empties the future, so later calls skip it.
    if (g_pending.valid()) g_result = g_pending.get();
    return g_result;
}

bool FontRegistration::pending() { return g_pending.valid(); }
