// Screens of the menus: the home screen with its help note and language panel, the function
// menu of every model, and the connection overlay in its three states.
#include "screens/connection/BleConnecting.h"
#include "screens/menus/CardCarousel.h"
#include "screens/menus/FunMenu.h"
#include "screens/menus/Menu.h"
#include "base/Platform.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "link/robots/VirtualCentral.h"
#include "text/Translator.h"
#include "tools/shots/ShotRunner.h"

namespace {
// Starts on the home screen with the first run over, so no note covers it.
bool startHome(ShotContext& c) {
    if (!c.start()) return false;
    AppDriver::stepSeconds(0.5);
    return true;
}

void showFunMenu(ShotContext& c, const QString& model) {
    Globals::currentDevive = model;
    c.app().root()->showScene("FunMenu", "left");
    AppDriver::stepSeconds(0.8);
}

RegisterShots home("menus-home", [](ShotContext& c) {
    if (!startHome(c)) return;
    c.save("menus-home");
    auto* menu = qobject_cast<Menu*>(c.app().activeScene());
    if (!menu) return;
    c.app().tap(menu->languageButton());
    c.save("menus-language");
    c.app().tap(menu->languageButton());
    // A card after a swipe has settled, with its neighbours on both sides.
    menu->carousel()->jumpTo(2);
    AppDriver::stepSeconds(0.5);
    c.save("menus-home-wendal");
}, true);

// The first start of a device set to German: the help note by itself, in German.
RegisterShots firstRun("menus-first-run", [](ShotContext& c) {
    c.app().setFirstRun(true);
    Platform::setDeviceLocaleName(QStringLiteral("de_DE"));
    const bool started = c.start();
    Platform::setDeviceLocaleName({});
    if (!started) return;
    AppDriver::stepSeconds(0.5);
    c.save("menus-help-note-de");
});

RegisterShots functions("menus-functions", [](ShotContext& c) {
    if (!startHome(c)) return;
    for (const QString& model : Menu::models()) {
        showFunMenu(c, model);
        if (model == Globals::tarvik) {
            c.save("fun-tarvik-tip");
            Notify::getInstance().hideNotify();
        }
        c.save("fun-" + model.toLower());
    }
    // The connect button once a robot is linked.
    if (AppDriver::connectVirtualRobot()) c.save("fun-quillet-connected");
}, true);

RegisterShots overlay("menus-overlay", [](ShotContext& c) {
    if (!startHome(c)) return;
    showFunMenu(c, Globals::Gosmer);
    Notify::getInstance().hideNotify();
    Globals::currentDevive.clear();  // no robot near: the overlay keeps searching
    Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);
    AppDriver::stepSeconds(0.4);
    c.save("overlay-automatic");
    BleConnecting* o = c.app().root()->connectionOverlay();
    if (!o) return;
    c.app().tap(o->listButton());
    AppDriver::stepSeconds(1.2);
    c.save("overlay-list");
    c.app().tap(o->closeListButton());
    if (VirtualCentral* robots = AppDriver::virtualRobots()) robots->setAdapterOn(false);
    AppDriver::step(2);
    Notify::getInstance().hideNotify();
    c.save("overlay-bluetooth-off");
}, true);
// The help of the home screen and of the DIY screen in every language: how the text fills its
// dialog and where its lines break.
RegisterShots helpLanguages("menus-help-languages", [](ShotContext& c) {
    for (const char* code : {"de", "es", "fr", "it", "ja", "ru", "zh-CN"}) {
        if (!startHome(c)) return;
        bool done = false;
        Translator::setLanguageValue(QString::fromLatin1(code), [&] { done = true; });
        for (int i = 0; i < 120 && !done; ++i) AppDriver::step();
        Notify::releaseInstance();
        auto* menu = qobject_cast<Menu*>(c.app().activeScene());
        if (!menu) return;
        c.app().tap(menu->helpButton());
        AppDriver::stepSeconds(0.4);
        c.save(QStringLiteral("menus-help-%1").arg(QString::fromLatin1(code)));
        Notify::getInstance().hideNotify();
        showFunMenu(c, Globals::tarvik);
        c.save(QStringLiteral("menus-tip-%1").arg(QString::fromLatin1(code)));
        Notify::getInstance().hideNotify();
        Globals::currentDevive = Globals::balanceCar;
        c.app().root()->showScene("DiyControl", "left");
        AppDriver::stepSeconds(0.8);
        c.save(QStringLiteral("menus-diy-help-%1").arg(QString::fromLatin1(code)));
    }
}, true);
}  // namespace
