// Screens of the shell: the splash while the sheet loads and the message box.
#include "base/FrameClock.h"
#include "base/AppSettings.h"
#include "app/BrivelBleTool.h"
#include "display/Globals.h"
#include "app/Root.h"
#include "display/Notify.h"
#include "text/Translator.h"
#include "tools/shots/ShotRunner.h"

namespace {
RegisterShots splash("splash", [](ShotContext& c) {
    AppDriver& app = c.app();
    app.begin(c.device().pixels, c.device().dpi);
    // The splash is at its last moment when "startApp" goes out: the bar is full.
    const auto id = Globals::dispatcher.addEventListener(Root::START_APP, [&c](Event&) { c.saveNow("splash"); });
    for (int i = 0; i < 600 && app.tool()->state() != BrivelBleTool::State::Started; ++i) AppDriver::step();
    Globals::dispatcher.removeEventListener(id);
}, true);

RegisterShots messages("messages", [](ShotContext& c) {
    if (!c.start()) return;
    Notify::getInstance().showNotify("Connect your device now?", false, {}, true);
    c.save("notify-question");
    Notify::getInstance().showNotify("Bluetooth disconnected", true);
    c.save("notify-warning");
    Notify::getInstance().showNotify(
        Translator::map("If DIY function doesn't work please download the latest program from ") +
            AppSettings::makerWebsite(),
        false, {}, false, {}, true);
    c.save("notify-toggle");
});
}  // namespace
