// Random notification bytes into the link controller's receive side, cut into notifications of
// random sizes. Whatever arrives, nothing crashes, the buffer stays bounded and holds at most
// the start of one frame, and every delivered text is the inside of one frame.
#include <cstdint>
#include <cstdlib>

#include "../tests/support/ScriptedCentral.h"
#include "link/ble/Controller.h"
#include "link/ble/ReplyFrames.h"
#include "base/Logger.h"

namespace {
const BleDevice kRobot{QStringLiteral("AA:01"), QStringLiteral("HC-08")};

struct Rig {
    ScriptedCentral* central = new ScriptedCentral;
    Controller link{central};
    Rig() {
        link.setup();
        link.connect_peripheral(kRobot);
        central->reportConnected(kRobot);
        QObject::connect(&link, &Controller::replyReceived, [](const QString& text) {
            if (text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'))) std::abort();
        });
    }
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DebugLog::setSink([](const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    rig.link.BleData.clear();
    size_t i = 0;
    while (i < size) {
        // The first byte of each piece gives its length (up to the 20 bytes of a notification).
        const size_t n = std::min<size_t>(data[i] % 21, size - i - 1);
        ++i;
        rig.central->notify(kRobot, QByteArray(reinterpret_cast<const char*>(data + i), qsizetype(n)));
        i += n;
        const QByteArray& buffer = rig.link.BleData;
        if (buffer.size() > ReplyFrames::maxPending) std::abort();
        if (!buffer.isEmpty() && (buffer.front() != '{' || buffer.contains('}'))) std::abort();
    }
    return 0;
}
