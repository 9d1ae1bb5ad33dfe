/*
 * Runs the app headless and works its menus, message box, language panel and connection overlay by
 * key presses, with a touch where the test needs one. A press goes through the fixture's key(),
 * which also steps the app, and the result is read back as the focused control's "role: name", the
 * ring, the active scene's class or the open panel. Whatever opened last takes the keys, so Escape
 * undoes one layer at a time. Scene changes are given about half a second of stepped time before
 * the next keys.
 */
#include "KeysFixture.h"
#include "app/Root.h"
#include "screens/connection/BleConnecting.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "screens/menus/CardCarousel.h"
#include "screens/menus/FunMenu.h"
#include "screens/menus/Menu.h"
#include "text/Translator.h"

namespace {
// A null scene gives an empty string, so a missing scene fails the comparison instead of crashing
// the test.
QString sceneClass(Scene* s) { return s ? s->metaObject()->className() : QString(); }
}  // namespace

class MenuKeysTest : public KeysFixture {
protected:
    void SetUp() override {
        KeysFixture::SetUp();
        startApp();
    }
    // Harmless when no box is up. An open box takes the keys, so a Tab walk behind it would list
    // the box's buttons instead of the menu's.
    void dismissNotify() {
        if (Notify::getInstance().isShown()) app().tap(Notify::getInstance().okButton());
    }
};

TEST_F(MenuKeysTest, TabWalksEachMenuInTheOrderOfItsLayout) {
    // The row with the empty model has to come first: it uses the device menu the app starts on,
    // and no later row goes back there.
    const struct {
        QString model;  // empty: the device menu
        QStringList order;
    } cases[] = {
        {"", {"toggle button: Language", "button: Help", "card: Tarvik", "card: Pimlo", "card: Wendal", "card: Gosmer",
              "card: Quillet"}},
        {"Tarvik", {"button: Back", "button: Connect", "card: Rocker Control", "card: Program", "card: DIY Control"}},
        {"Wendal", {"button: Back", "button: Connect", "card: Rocker Control", "card: DIY Control"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        if (!c.model.isEmpty()) {
            app().openScene(c.model, "FunMenu");
            dismissNotify();
        }
        // tabOrder() turns its list round to begin at the scope's first target, so the expected
        // order holds wherever the focus was before.
        EXPECT_EQ(tabOrder(), c.order);
    }
}

TEST_F(MenuKeysTest, TheRingShowsOnlyAfterAKeyAndGoesAtATouch) {
    EXPECT_FALSE(keys().ringShown());
    key(Qt::Key_Tab);
    // focusedRect() is empty without a focus, so the ring must be up before the rectangle is worth
    // comparing.
    ASSERT_TRUE(keys().ringShown());
    // It surrounds the focused control.
    const QRectF control = focusedRect();
    EXPECT_TRUE(keys().ring()->ringRect().contains(control));
    app().tap(QPointF(2, Globals::ScreenHeight - 2));
    EXPECT_FALSE(keys().ringShown());
    // The focus stays where it was: the next key shows it there again.
    key(Qt::Key_Right);
    EXPECT_TRUE(keys().ringShown());
}

TEST_F(MenuKeysTest, ArrowsGoFromCardToCardAndEnterOpensTheModel) {
    auto* menu = qobject_cast<Menu*>(app().activeScene());
    ASSERT_NE(menu, nullptr);
    key(Qt::Key_Right);  // the first key focuses the centred card
    EXPECT_EQ(focusedText(), "card: Tarvik");
    // Cards count from 0: Tarvik 0, then two presses pass Pimlo 1 and reach Wendal 2, the page
    // expected below once the carousel has had time to scroll.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(focusedText(), "card: Wendal");
    stepSeconds(0.5);
    EXPECT_EQ(menu->carousel()->currentPage(), 2);
    key(Qt::Key_Left);
    EXPECT_EQ(focusedText(), "card: Pimlo");
    // Enter follows Left without a wait for the carousel, so it is the focused card that opens,
    // Pimlo, not the Wendal card that was centred before.
    key(Qt::Key_Return);
    stepSeconds(0.6);
    EXPECT_EQ(Globals::currentDevive, "Pimlo");
    EXPECT_EQ(sceneClass(app().activeScene()), "FunMenu");
    // The new screen's keys start on its centred card; Escape goes back.
    key(Qt::Key_Space);
    stepSeconds(0.6);
    EXPECT_EQ(sceneClass(app().activeScene()), "RemoteControl");
}

TEST_F(MenuKeysTest, EscapeIsBackAndClosesTheDialogFirst) {
    app().openScene("Tarvik", "FunMenu");
    ASSERT_TRUE(Notify::getInstance().isShown());  // the Tarvik tip
    key(Qt::Key_Escape);
    EXPECT_FALSE(Notify::getInstance().isShown());
    EXPECT_EQ(sceneClass(app().activeScene()), "FunMenu");
    // The first Escape was used up by the box, so leaving the screen takes a second one.
    key(Qt::Key_Escape);
    stepSeconds(0.6);
    EXPECT_EQ(sceneClass(app().activeScene()), "Menu");
    // The home screen has no back: Escape leaves it where it is.
    key(Qt::Key_Escape);
    // Waits as long as a real change of scene is given above, so a wrong step back would have
    // shown by now.
    stepSeconds(0.6);
    EXPECT_EQ(sceneClass(app().activeScene()), "Menu");
}

TEST_F(MenuKeysTest, TheMessageBoxTakesTheKeys) {
    // The callbacks capture these by reference, so they are declared outside the loop and outlive
    // the last box, which is still open when the loop ends.
    bool ok = false, cancelled = false;
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool ok, cancelled;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true, false},
        {Qt::Key_Escape, Qt::NoModifier, false, true},
        {Qt::Key_Tab, Qt::ShiftModifier, false, false},  // moves the focus only
    };
    // The Shift+Tab row must stay last: it answers nothing and leaves its box open for the checks
    // after the loop.
    for (const auto& c : cases) {
        // Both flags are shared by the rows; without the reset, the OK of the first row would
        // still read true in the second.
        ok = cancelled = false;
        Notify::getInstance().showNotify("Delete this page?", true, [&] { ok = true; }, true, [&] { cancelled = true; });
        key(c.key, c.modifiers);
        EXPECT_EQ(ok, c.ok) << c.key;
        EXPECT_EQ(cancelled, c.cancelled) << c.key;
    }
    EXPECT_EQ(focusedText(), "button: OK");  // the first key shows where the focus starts
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedText(), "button: Cancel");
    // Key_Enter is the keypad's key, while the rows above use Key_Return. The last row cleared the
    // flag, so a true here comes from this press.
    key(Qt::Key_Enter);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(Notify::getInstance().isShown());
}

TEST_F(MenuKeysTest, TheLanguagePanelIsAListOfRowsThatEscapeCloses) {
    auto* menu = qobject_cast<Menu*>(app().activeScene());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(tabTo("toggle button: Language"));
    key(Qt::Key_Return);
    ASSERT_TRUE(menu->languagePanelOpen());
    // The rows take the keys, starting on the language in use.
    EXPECT_EQ(focusedText(), "list item: " + menu->languageList()->itemText(menu->languageList()->selectedIndex()));
    // Closing gives the focus back to the toggle, which is why the Return further down can reopen
    // the panel without tabbing to it again.
    key(Qt::Key_Escape);
    EXPECT_FALSE(menu->languagePanelOpen());
    EXPECT_EQ(focusedText(), "toggle button: Language");

    key(Qt::Key_Return);
    // The row is looked up by its language code, not by its place or label. If no row carries
    // "de", -1 remains and the assertion below stops the test.
    int german = -1;
    for (int i = 0; i < menu->languageList()->count(); ++i)
        if (menu->languageList()->itemData(i).toString() == "de") german = i;
    ASSERT_GE(german, 0);
    // Walks down only, so German must lie at or below the language in use. A press that leaves the
    // focus where it was ends the test, which keeps the loop from running forever.
    while (focused() != menu->languageList()->itemNode(german)) {
        const Node* before = focused();
        key(Qt::Key_Down);
        ASSERT_NE(focused(), before) << "the rows end before German";
    }
    key(Qt::Key_Return);
    EXPECT_EQ(Translator::currentLang, "de");
    EXPECT_FALSE(menu->languagePanelOpen());
}

TEST_F(MenuKeysTest, TheConnectionOverlayAndItsDeviceListTakeTheKeys) {
    app().openScene("Wendal", "FunMenu");
    ASSERT_TRUE(tabTo("button: Connect"));
    key(Qt::Key_Return);
    BleConnecting* overlay = app().root()->connectionOverlay();
    ASSERT_NE(overlay, nullptr);
    // The function menu's Back and cards are absent from this walk: while the overlay is up, Tab
    // stays among its three buttons.
    EXPECT_EQ(tabOrder(), QStringList({"button: Bluetooth devices", "button: Help", "button: Close"}));
    ASSERT_TRUE(tabTo("button: Bluetooth devices"));
    key(Qt::Key_Return);
    ASSERT_TRUE(overlay->devicePanel()->isVisible());
    EXPECT_EQ(focusedText(), "button: Refresh");
    // Escape closes the panel first, then the overlay.
    key(Qt::Key_Escape);
    EXPECT_FALSE(overlay->devicePanel()->isVisible());
    key(Qt::Key_Escape);
    // The panel is checked as hidden right after its key, but the overlay gets two more steps
    // before the root is asked whether it is gone.
    step(2);
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
    EXPECT_EQ(sceneClass(app().activeScene()), "FunMenu");
}

TEST_F(MenuKeysTest, NamesFollowTheLanguage) {
    // Set before the scene is opened, so the menu is built with German already in use.
    Translator::setLanguage("de");
    app().openScene("Wendal", "FunMenu");
    EXPECT_EQ(tabOrder(), QStringList({"button: Zurück", "button: Verbinden", "card: " + Translator::map("Rocker Control"),
                                       "card: " + Translator::map("DIY Control")}));
    // Guards the comparison above: if map() handed back its English key, the expected card names
    // would be English too and would prove nothing.
    EXPECT_NE(Translator::map("Rocker Control"), "Rocker Control");
    app().openScene("Wendal", "RemoteControl");
    key(Qt::Key_Escape);  // the connect prompt: Cancel
    ASSERT_TRUE(tabTo("joystick: Joystick"));  // the same word in German
    ASSERT_TRUE(tabTo("button: " + Translator::map("Stay")));
}
