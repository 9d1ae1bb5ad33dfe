// The robot's world panel over the remote scene for each model, mid-move with its lights on,
// and the message log tab, in English and in German.
#include "link/ble/Controller.h"
#include "base/FrameClock.h"
#include "base/Platform.h"
#include "display/stage/Stage.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "tools/shots/ShotRunner.h"
#include "screens/world/WorldOverlay.h"
#include "screens/world/WorldPanel.h"
#include "screens/world/WorldView.h"

namespace {
// One picture story for one robot model. shoot() compares the model with the Globals names and
// also puts it, lowercased, into the file names.
struct ModelScript {
    QString model;
    QStringList texts;  // written one after the other, a quarter second apart
};

const QList<ModelScript>& scripts() {
    static const QList<ModelScript> all{
        {Globals::tarvik, {R"({"H":1,"N":21,"D1":2})", R"({"N":2,"D1":6,"D2":200})", R"({"H":2,"N":22,"D1":1})"}},
        {Globals::balanceCar, {"3", "8", "8", "8", "fi"}},
        {Globals::pimlo, {"{RGBS[ff4a3d][1][38c98a][1]}", "{BEEPS[440][3]}", "{TURN[1][180]}"}},
        {Globals::Gosmer, {"9", "9", "0", "c", "c", "f"}},
        {Globals::Quillet, {R"({"N":8,"D1":0,"D2":160,"D3":60,"D4":255})", R"({"N":105,"D1":1})", R"({"N":105,"D1":1})",
                            R"({"N":102,"D1":1})", R"({"H":3,"N":21,"D1":2})", R"({"N":102,"D1":3})"}},
    };
    return all;
}

WorldOverlay* overlayOf(ShotContext& c) {
    return WorldOverlay::of(c.app().stage());
}

// Plays one script from a fresh start to its saved pictures. Each early return leaves before the
// first save, so a failed step yields no pictures for that script.
void shoot(ShotContext& c, const ModelScript& script, const QString& lang) {
    if (!c.start()) return;
    WorldOverlay* overlay = overlayOf(c);
    if (!overlay) return;
    // Stamped as a session would be, the frame clock standing in for the time going by.
    const QDateTime base(QDate(2026, 12, 24), QTime(10, 30, 0));
    // The lambda holds its own copy of base, so the log can go on calling it after shoot() has
    // returned.
    overlay->log().setClock([base] { return base.addMSecs(FrameClock::shared().now()); });
    // Set before connecting and before the remote scene is shown, so both run with this model as
    // the current one.
    Globals::currentDevive = script.model;
    if (!AppDriver::connectVirtualRobot()) return;
    c.app().root()->showScene("RemoteControl", "left");
    AppDriver::stepSeconds(0.7);
    if (Notify::canShow()) Notify::getInstance().hideNotify();
    if (!overlay->openButton()) return;
    c.app().tap(overlay->openButton());
    for (const QString& text : script.texts) {
        Globals::bleControl->writeCharacteristic(text);
        AppDriver::stepSeconds(0.25);
    }
    // With three texts the first picture falls 3 × 0.25 + 0.8 = 1.55 seconds after the tap that
    // opens the panel.
    AppDriver::stepSeconds(0.8);
    // An empty lang adds no suffix, while "de" gives names ending in "-de", which keeps the two
    // languages from overwriting each other.
    const QString name = "world-" + script.model.toLower() + (lang.isEmpty() ? QString() : "-" + lang);
    c.save(name);
    if (script.model == Globals::tarvik) {
        overlay->panel()->worldView()->setWide(true);
        c.save(name + "-wide");
        // Put back before the log picture, so that one is not taken with the wide setting on.
        overlay->panel()->worldView()->setWide(false);
    }
    c.app().tap(overlay->panel()->tabButton(WorldPanel::Tab::Log));
    c.save(name + "-log");
}

// The static object below runs this constructor before main() starts, so the scripts are
// registered by the time the runner is built.
struct RegisterWorldShots {
    RegisterWorldShots() {
        for (const ModelScript& script : scripts()) {
            RegisterShots(qPrintable("world-" + script.model.toLower()), [script](ShotContext& c) { shoot(c, script, {}); }, true);
            RegisterShots(qPrintable("world-" + script.model.toLower() + "-de"), [script](ShotContext& c) {
                // Set before shoot() so the start inside it already sees German, then cleared so
                // later scripts don't inherit it. Early returns in shoot() still reach the reset.
                Platform::setDeviceLocaleName(QStringLiteral("de_DE"));
                shoot(c, script, QStringLiteral("de"));
                Platform::setDeviceLocaleName(QString());
            });
        }
    }
} registerWorldShots;
}  // namespace
