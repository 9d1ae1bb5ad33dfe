// Screens of the shell: the splash while the sheet loads, the home screen and the message box.
#include "platform/FrameClock.h"
#include "shell/BrivelBleTool.h"
#include "shell/Notify.h"
#include "tools/shots/ShotRunner.h"

namespace {
RegisterShots splash("splash", [](ShotContext& c) {
    AppDriver& app = c.app();
    // Start by hand and stop half way through the sheet.
    app.start(c.device().pixels, c.device().dpi, 3);
    c.save("splash");
}, true);

RegisterShots home("home", [](ShotContext& c) {
    if (!c.start()) return;
    AppDriver::stepSeconds(1);
    c.save("menu");
}, true);

RegisterShots messages("messages", [](ShotContext& c) {
    if (!c.start()) return;
    Notify::getInstance().showNotify("Connect your device now?", false, {}, true);
    c.save("notify-question");
    Notify::getInstance().showNotify("Bluetooth disconnected", true);
    c.save("notify-warning");
    Notify::getInstance().showNotify("If DIY function doesn't work please download the latest program from the maker's site.",
                                     false, {}, false, {}, true);
    c.save("notify-toggle");
});
}  // namespace
