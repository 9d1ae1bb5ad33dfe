// The five remote screens, their panels and dialogs, on every device.
#include "base/Platform.h"
#include "display/ui/Button.h"
#include "display/ui/Slider.h"
#include "screens/remote/GosmerJoyStick.h"
#include "screens/remote/JoyStick.h"
#include "screens/remote/PimloJoyStick.h"
#include "screens/remote/QuilletJoyStick.h"
#include "screens/remote/RemoteControl.h"
#include "screens/remote/TarvikJoyStick.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "text/Translator.h"
#include "tools/shots/ShotRunner.h"

namespace {
// Opens the remote scene of `model` (the connect prompt comes up while nothing is connected).
RemoteScreen* openRemote(ShotContext& c, const QString& model) {
    if (!c.start()) return nullptr;
    Globals::currentDevive = model;
    c.app().root()->showScene("RemoteControl", "left");
    AppDriver::stepSeconds(0.7);
    auto* scene = qobject_cast<RemoteControl*>(c.app().activeScene());
    return scene ? scene->screen() : nullptr;
}

void closePrompt() {
    if (Notify::canShow()) Notify::getInstance().hideNotify();
}

// Holds the knob pushed toward `offset` (stage units from its home), for a picture. The link
// counts as up meanwhile, so that no connect prompt covers the screen.
void holdKnob(ShotContext& c, RemoteScreen* screen, QPointF offset) {
    JoyStick* joy = screen->joyStick();
    if (!joy) return;
    Globals::bleIsConnect = true;
    const QPointF home = AppDriver::centreOf(joy->stick());
    c.app().press(home);
    for (int i = 1; i <= 6; ++i) {
        AppDriver::step(1, 40);
        c.app().move(home + offset * (i / 6.0));
    }
    AppDriver::step(3);
}

RegisterShots tarvik("remote-tarvik", [](ShotContext& c) {
    RemoteScreen* s = openRemote(c, Globals::tarvik);
    if (!s) return;
    c.save("remote-tarvik-prompt");
    closePrompt();
    c.save("remote-tarvik");
    holdKnob(c, s, QPointF(30, -120));
    c.save("remote-tarvik-driving");
}, true);

RegisterShots wendal("remote-wendal", [](ShotContext& c) {
    RemoteScreen* s = openRemote(c, Globals::balanceCar);
    if (!s) return;
    closePrompt();
    Globals::bleIsConnect = true;
    for (int i = 0; i < 4; ++i) s->button("lightAddBtn")->trigger();
    Globals::bleIsConnect = false;
    c.save("remote-wendal");
    holdKnob(c, s, QPointF(-90, -60));
    c.save("remote-wendal-driving");
}, true);

RegisterShots pimlo("remote-pimlo", [](ShotContext& c) {
    auto* s = qobject_cast<PimloJoyStick*>(openRemote(c, Globals::pimlo));
    if (!s) return;
    closePrompt();
    c.save("remote-pimlo");
    s->accelerometerBtnHandle();
    c.save("remote-pimlo-tilt");
    s->accelerometerBtnHandle();
    s->button("thresholdBtn")->trigger();
    s->slider()->setValue(7);
    c.save("remote-pimlo-slider");
}, true);

RegisterShots gosmer("remote-gosmer", [](ShotContext& c) {
    auto* s = qobject_cast<GosmerJoyStick*>(openRemote(c, Globals::Gosmer));
    if (!s) return;
    closePrompt();
    c.save("remote-gosmer");
    s->button("servoBtn")->trigger();
    s->clickServos(3);
    c.save("remote-gosmer-servos");
}, true);

RegisterShots quillet("remote-quillet", [](ShotContext& c) {
    auto* s = qobject_cast<QuilletJoyStick*>(openRemote(c, Globals::Quillet));
    if (!s) return;
    closePrompt();
    c.save("remote-quillet");
    s->button("lightBtn")->trigger();
    c.app().tap(s->lightDialog()->picture()->localToGlobal(QPointF(60, 40)));
    c.save("remote-quillet-light");
    s->TouchBlack();
    s->button("thresholdBtn")->trigger();
    s->thresholdDialog()->slider()->setValue(6);
    c.save("remote-quillet-threshold");
}, true);
// The captions in the languages with the longest words and in the CJK scripts, to check they fit.
struct RegisterRemoteLanguages {
    RegisterRemoteLanguages() {
        static const char* const kLanguages[][2] = {{"de_DE", "de"}, {"ru_RU", "ru"}, {"ja_JP", "ja"}, {"zh_CN", "zh-CN"}};
        for (const auto& l : kLanguages) {
            const QString device = QString::fromLatin1(l[0]), code = QString::fromLatin1(l[1]);
            RegisterShots(qPrintable("remote-locale-" + code), [device, code](ShotContext& c) {
                Platform::setDeviceLocaleName(device);
                for (const QString& model : {Globals::balanceCar, Globals::Gosmer}) {
                    RemoteScreen* s = openRemote(c, model);
                    if (!s) return;
                    if (Translator::currentLang != code) {
                        // Russian ships a catalogue but is not offered: the screen is built again in it.
                        Translator::setLanguageValue(code);
                        AppDriver::step(2);  // the catalogue loads on the frame clock
                        c.app().root()->showScene("RemoteControl", "left");
                        AppDriver::stepSeconds(0.7);
                    }
                    closePrompt();
                    c.save("remote-locale-" + code + "-" + model.toLower());
                }
                Platform::setDeviceLocaleName(QString());
            });
        }
    }
} registerRemoteLanguages;
}  // namespace
