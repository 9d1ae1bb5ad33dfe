// The DIY screen: a page of configured buttons, the first visit's help, the button editor.
#include "screens/diy/DiyButtonStore.h"
#include "screens/diy/DiyColorBtn.h"
#include "screens/diy/DiyControl.h"
#include "base/PreferenceStore.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "text/Translator.h"
#include "tools/shots/ShotRunner.h"

namespace {
// A page as a class might set it up: every colour, names in several languages, a few open slots.
void fillSamplePage() {
    const QStringList names = {"Forward", "Back", "Left", "Right", "Stop", "Hupe",
                               "前进", "后退", "Свет", "Danse !", "", "Lights on",
                               "ゆっくり", "Giro rápido", "", "Melody", "", "Servo 90°"};
    QVariantList list;
    for (int i = 0; i < 36; ++i) {
        DiyButtonRecord r = DiyButtonRecord::empty(i + 1);
        if (i < 18 && !names[i].isEmpty()) r = {names[i], QString("{%1}").arg(i), "chars", 1 + i % 10, i + 1};
        list << r.toMap();
    }
    PreferenceStore::open(DiyButtonStore::TARVIK_STORE).write(DiyButtonStore::KEY, list);
    PreferenceStore::open("brivel").write("tarvikDIYTip", false);
}

DiyControl* openDiy(ShotContext& c, const QString& model) {
    Globals::currentDevive = model;
    c.app().root()->showScene("DiyControl", "left");
    AppDriver::stepSeconds(0.7);
    return qobject_cast<DiyControl*>(c.app().activeScene());
}

RegisterShots page("diy-page", [](ShotContext& c) {
    if (!c.start()) return;
    fillSamplePage();
    if (!openDiy(c, Globals::tarvik)) return;
    c.save("diy-page");
}, true);

// The editor of the second button, opened by a long press as a finger would.
void openEditor(ShotContext& c, const QString& language, const QString& name) {
    if (!c.start()) return;
    if (!language.isEmpty()) {
        Translator::setLanguageValue(language);
        AppDriver::step();
    }
    fillSamplePage();
    DiyControl* diy = openDiy(c, Globals::tarvik);
    if (!diy) return;
    const QPointF at = AppDriver::centreOf(diy->buttons()[1]);
    c.app().press(at);
    AppDriver::stepSeconds(0.7);
    c.app().release(at);
    c.save(name);
}

RegisterShots editor("diy-editor", [](ShotContext& c) { openEditor(c, QString(), "diy-editor"); }, true);

// The longest labels: the editor in the languages whose words run longest, and in one of CJK.
RegisterShots editorLanguages("diy-editor-languages", [](ShotContext& c) {
    for (const char* code : {"de", "ru", "fr", "ja"}) openEditor(c, QString::fromLatin1(code), QStringLiteral("diy-editor-") + code);
});

RegisterShots firstVisit("diy-first-visit", [](ShotContext& c) {
    if (!c.start()) return;
    if (!openDiy(c, Globals::balanceCar)) return;
    c.save("diy-help");
});
}  // namespace
