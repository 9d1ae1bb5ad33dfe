// Every screen a child meets on the phone, in every state with controls of its own: each button,
// tab, card and dialog control answers to at least a 44 x 44 square of the screen, and no
// control takes touches over another control's art (see TouchAreaMap).
#include <QStringList>

#include "AppTest.h"
#include "TouchAreaMap.h"
#include "app/Root.h"
#include "base/Platform.h"
#include "base/PreferenceStore.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "display/blocks/BlockManual.h"
#include "display/blocks/BlockType.h"
#include "display/blocks/BlocksPanel.h"
#include "display/stage/Stage.h"
#include "display/ui/Button.h"
#include "link/robots/VirtualCentral.h"
#include "screens/coding/CodingScreen.h"
#include "screens/coding/VarNameDialog.h"
#include "screens/connection/BleConnecting.h"
#include "screens/diy/DiyButtonRecord.h"
#include "screens/diy/DiyButtonStore.h"
#include "screens/diy/DiyColorBtn.h"
#include "screens/diy/DiyControl.h"
#include "screens/menus/Menu.h"
#include "screens/remote/GosmerJoyStick.h"
#include "screens/remote/PimloJoyStick.h"
#include "screens/remote/QuilletJoyStick.h"
#include "screens/remote/RemoteControl.h"
#include "screens/remote/RemoteScreen.h"
#include "screens/world/WorldOverlay.h"
#include "screens/world/WorldPanel.h"
#include "screens/world/WorldView.h"
#include "text/Translator.h"

namespace {

// Brings the app into one state after another and, in each, samples the whole stage for controls
// that are hard to hit or covered. The usual path is `show` to open a scene for a model, `check`
// while its prompt may still be up, `dismiss`, then `check` again on the bare screen. Each test
// must put away what it opened before the next state, since a dialog left up would take the
// touches of the controls under it. The parameterized suite at the end reuses these helpers with a
// virtual robot connected.
class TouchTargetsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        stepSeconds(0.5);
    }

    // Every fault of the stage as it is now, under the state's name.
    void check(const QString& state) {
        AppDriver::step(2);
        // A new map for each state: its constructor samples the stage once and keeps node
        // pointers, so an older map would describe controls that have since moved or gone.
        const QStringList faults = TouchAreaMap(app().stage()).faults();
        // A non-fatal check, so one state with faults does not keep the later states of the test
        // from being looked at.
        EXPECT_TRUE(faults.isEmpty()) << state.toStdString() << ":\n  " << faults.join("\n  ").toStdString();
    }

    static void dismiss() {
        // `canShow` is asked first, so `getInstance` is not reached when it says no. The wait
        // below runs either way, which makes the helper usable where no note came up.
        if (Notify::canShow() && Notify::getInstance().isShown()) Notify::getInstance().hideNotify();
        stepSeconds(0.4);
    }

    Scene* show(const QString& model, const QString& scene) {
        // The model is set before the scene is asked for, because the same scene name is opened
        // for different models. The result is whatever scene is active after the wait, so callers
        // cast it and assert on the type.
        Globals::currentDevive = model;
        app().root()->showScene(scene, "left");
        stepSeconds(0.8);
        return app().activeScene();
    }

    void useLanguage(const QString& lang) {
        bool done = false;
        Translator::setLanguageValue(lang, [&] { done = true; });
        for (int i = 0; i < 120 && !done; ++i) step();
    }
};

TEST_F(TouchTargetsTest, HomeMenusAndTheConnectionOverlay) {
    auto* menu = qobject_cast<Menu*>(app().activeScene());
    ASSERT_TRUE(menu);
    check("home");
    app().tap(menu->languageButton());
    stepSeconds(0.5);
    check("home, language list");
    app().tap(menu->languageButton());
    stepSeconds(0.5);
    app().tap(menu->helpButton());
    stepSeconds(0.4);
    check("home, help");
    dismiss();
    for (const QString& model : Menu::models()) {
        show(model, "FunMenu");
        // Not every model need bring up a note, so the label records whether one was there. The
        // second check, after `dismiss`, covers the controls the note had lain over.
        check("functions of " + model + (Notify::getInstance().isShown() ? ", with its note" : ""));
        dismiss();
        check("functions of " + model);
    }
    Globals::currentDevive.clear();  // no robot near: the overlay keeps searching
    Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);
    stepSeconds(0.4);
    check("connection overlay");
    BleConnecting* o = app().root()->connectionOverlay();
    ASSERT_TRUE(o);
    app().tap(o->listButton());
    stepSeconds(1.2);
    check("connection overlay, robot list");
}

TEST_F(TouchTargetsTest, TheFiveRemotesAndTheirDialogs) {
    for (const QString& model : Menu::models()) {
        auto* scene = qobject_cast<RemoteControl*>(show(model, "RemoteControl"));
        ASSERT_TRUE(scene);
        check(model + " remote, connect prompt");
        dismiss();
        check(model + " remote");
        RemoteScreen* s = scene->screen();
        // Only these three remotes have further states to visit; for another type both casts and
        // branches fall through, and the two checks above are all it gets.
        if (auto* pimlo = qobject_cast<PimloJoyStick*>(s)) {
            pimlo->accelerometerBtnHandle();
            check("Pimlo remote, tilt");
            pimlo->accelerometerBtnHandle();
            pimlo->button("thresholdBtn")->trigger();
            check("Pimlo remote, threshold");
        } else if (auto* gosmer = qobject_cast<GosmerJoyStick*>(s)) {
            gosmer->button("servoBtn")->trigger();
            check("Gosmer remote, servos");
        } else if (auto* quillet = qobject_cast<QuilletJoyStick*>(s)) {
            quillet->button("lightBtn")->trigger();
            check("Quillet remote, light dialog");
            // Comes between the two dialogs so that the threshold state is not judged with the
            // light dialog still up.
            quillet->TouchBlack();
            quillet->button("thresholdBtn")->trigger();
            check("Quillet remote, threshold dialog");
        }
    }
}

TEST_F(TouchTargetsTest, DiyPageHelpAndEditor) {
    QVariantList list;
    for (int i = 0; i < 36; ++i) {
        DiyButtonRecord r = DiyButtonRecord::empty(i + 1);
        // Mixes filled and empty buttons on the page. Of the first 18, each fourth stays empty (3,
        // 7, 11, 15), which leaves 14 filled and 22 empty. For i = 1 the record gets "Button 1",
        // "{1}", "chars", 2 and 2; the fourth value runs from 1 to 10 and then starts over.
        if (i < 18 && i % 4 != 3) r = {QStringLiteral("Button %1").arg(i), QString("{%1}").arg(i), "chars", 1 + i % 10, i + 1};
        list << r.toMap();
    }
    // Must be stored before the page is shown, so that the page finds the list when it opens.
    PreferenceStore::open(DiyButtonStore::TARVIK_STORE).write(DiyButtonStore::KEY, list);
    auto* diy = qobject_cast<DiyControl*>(show(Globals::tarvik, "DiyControl"));
    ASSERT_TRUE(diy);
    check("DIY, first visit's help");
    dismiss();
    check("DIY page");
    const QPointF at = AppDriver::centreOf(diy->buttons()[1]);
    // Held for 0.7 s and let go at the same point: the editor is reached by a long press, not by a
    // tap.
    app().press(at);
    stepSeconds(0.7);
    app().release(at);
    stepSeconds(0.4);
    check("DIY button editor");
}

TEST_F(TouchTargetsTest, CodingScreenPaletteListAndDialogs) {
    for (const QString& model : {Globals::tarvik, Globals::pimlo, Globals::Quillet}) {
        auto* s = qobject_cast<CodingScreen*>(show(model, "CodingScreen"));
        ASSERT_TRUE(s);
        check(model + " coding, connect prompt");
        dismiss();
        check(model + " coding");
        for (int k = 0; k < BlockType::categories().size(); ++k) {
            app().tap(s->blockType()->label(k));
            step();
            check(QStringLiteral("%1 coding, palette %2").arg(model).arg(k));
        }
        // The loop leaves its last palette open; it is put away before the project list is
        // checked.
        s->hideBlocks();
        s->toggleProjectList();
        stepSeconds(0.5);
        check(model + " coding, project list");
        s->openEntry(0);
        stepSeconds(0.3);
        check(model + " coding, demonstration");
        s->showHelp();
        step();
        check(model + " coding, manual");
        // Leaves the manual by its own button, so the next model, or the dialogs after the loop,
        // start from the coding screen.
        app().tap(s->manual()->backButton());
        step();
    }
    // The screen of the loop's last model, Quillet, is still active, so the dialogs below are
    // checked on that model alone.
    auto* s = qobject_cast<CodingScreen*>(app().activeScene());
    s->showCategory(7);
    step();
    s->ShowNameVar();
    stepSeconds(0.4);
    check("coding, new variable");
    s->varNameDialog()->close();
    step();
    // Marks the project as unsaved first, as the message to be checked concerns unsaved work.
    s->setSaveNeeded();
    s->onNewProject();
    step();
    check("coding, unsaved message");
}

struct WorldScreen {
    const char* model;
    const char* scene;
};

class WorldTouchTargetsTest : public TouchTargetsTest, public ::testing::WithParamInterface<WorldScreen> {};

TEST_P(WorldTouchTargetsTest, TheWorldPanelWithEachTabOverTheScreen) {
    // The overlay is looked up on the stage, not in a scene, and the same pointer is used after
    // `show` has changed the scene.
    WorldOverlay* overlay = WorldOverlay::of(app().stage());
    ASSERT_TRUE(overlay);
    const QString model = QString::fromLatin1(GetParam().model), scene = QString::fromLatin1(GetParam().scene);
    Globals::currentDevive = model;
    // The robot is connected before the screen opens, with the model already set for it. A failure
    // ends this case, as the states below are meant for a connected robot.
    ASSERT_TRUE(AppDriver::connectVirtualRobot()) << GetParam().model;
    show(model, scene);
    dismiss();
    const QString name = model + " " + scene;
    check(name + ", world button");
    app().tap(overlay->openButton());
    stepSeconds(0.5);
    ASSERT_TRUE(overlay->isOpen());
    check(name + ", world panel");
    overlay->panel()->worldView()->setWide(true);
    check(name + ", world panel, wide view");
    // Back to the normal view, so the log tab is checked without the wide view's layout.
    overlay->panel()->worldView()->setWide(false);
    app().tap(overlay->panel()->tabButton(WorldPanel::Tab::Log));
    step();
    check(name + ", world panel, log");
}

// The last argument builds each case's name, such as "TarvikCodingScreen". GoogleTest wants these
// names unique and made of letters, digits and underscores, so a model and scene pair may be
// listed only once.
INSTANTIATE_TEST_SUITE_P(Screens, WorldTouchTargetsTest,
                         ::testing::Values(WorldScreen{"Tarvik", "RemoteControl"}, WorldScreen{"Wendal", "RemoteControl"},
                                           WorldScreen{"Pimlo", "RemoteControl"}, WorldScreen{"Gosmer", "RemoteControl"},
                                           WorldScreen{"Quillet", "RemoteControl"}, WorldScreen{"Tarvik", "CodingScreen"}),
                         [](const auto& p) { return std::string(p.param.model) + p.param.scene; });

}  // namespace
