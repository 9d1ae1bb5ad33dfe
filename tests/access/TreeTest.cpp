// The accessibility tree of the running app as Qt hands it to the platform: what each screen
// lists, in which words, with which states and actions, and the events that tell of changes.

#include "AccessFixture.h"

#include <QAccessibleEvent>

#include "display/Notify.h"
#include "screens/menus/FunMenu.h"
#include "screens/remote/RemoteControl.h"
#include "app/Root.h"
#include "screens/coding/CodingScreen.h"
#include "screens/connection/BleConnecting.h"
#include "screens/coding/VarNameDialog.h"
#include "display/blocks/BlockType.h"
#include "display/blocks/BlocksPanel.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"
#include "display/blocks/ScriptsPanel.h"
#include "program/Block.h"
#include "program/ProgramObj.h"
#include "program/Specs.h"

namespace {

std::string s(const QString& t) { return t.toStdString(); }
// Joins a list into one text, so that order and length are compared too and a failure shows the
// whole list.
std::string s(const QStringList& l) { return l.join(" | ").toStdString(); }

// The type and object are copied out of the event during the listener's call. The object serves
// only for comparing addresses and is not read through.
struct Heard {
    QAccessible::Event type;
    QObject* object;
};

}  // namespace

// Adds a record of accessibility events to the fixture. A test calls listen() once, clears heard
// before the step it is interested in, calls sync() on the bridge, and then asks told().
class TreeTest : public AccessFixture {
protected:
    void TearDown() override {
        // The listener captures this test, so it is taken off while the test and the bridge both
        // still exist.
        if (listening_) AccessBridge::current()->setListener({});
        AccessFixture::TearDown();
    }
    // From now on the events the bridge sends are kept in `heard`.
    void listen() {
        AccessBridge::current()->setListener([this](QAccessibleEvent& e) { heard.push_back({e.type(), e.object()}); });
        listening_ = true;
        // Lets changes made before this point be reported now, so that clearing the record leaves
        // only what the test does next.
        AccessBridge::current()->sync();
        heard.clear();
    }
    // Type and object must match in the same entry; the order of events and how often one came are
    // not considered.
    bool told(QAccessible::Event type, QObject* object) const {
        for (const Heard& h : heard)
            if (h.type == type && h.object == object) return true;
        return false;
    }

    QList<Heard> heard;
    bool listening_ = false;
};

// Whole lists are compared, so this also fixes the reading order, with the status last. The model
// names stay the same in all three languages.
TEST_F(TreeTest, TheHomeScreenListsItsControlsAndTheConnectionInTheCurrentLanguage) {
    dismissNotify();
    const struct {
        QString lang;
        QStringList lines;
    } cases[] = {
        {"en", {"button: Language", "button: Help", "button: Tarvik", "button: Pimlo", "button: Wendal",
                "button: Gosmer", "button: Quillet", "status: Disconnected"}},
        {"de", {"button: Sprache", "button: Hilfe", "button: Tarvik", "button: Pimlo", "button: Wendal",
                "button: Gosmer", "button: Quillet", "status: Getrennt"}},
        {"ja", {"button: 言語", "button: ヘルプ", "button: Tarvik", "button: Pimlo", "button: Wendal",
                "button: Gosmer", "button: Quillet", "status: 切断されました"}},
    };
    for (const auto& c : cases) {
        // Switches with the screen already open, so the names have to follow the language without
        // the screen being built again.
        useLanguage(c.lang);
        EXPECT_EQ(s(lines(view())), s(c.lines)) << s(c.lang);
    }
}

TEST_F(TreeTest, EveryChildKnowsItsParentAndPlaceAndLiesInsideTheView) {
    dismissNotify();
    QAccessibleInterface* root = view();
    ASSERT_GT(root->childCount(), 1);
    const QRect viewRect = root->rect();
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* c = root->child(i);
        ASSERT_TRUE(c) << i;
        // The links must agree both ways: the child names the view as its parent, and the view
        // finds the child at the index it came from.
        EXPECT_EQ(c->parent(), root) << s(line(c));
        EXPECT_EQ(root->indexOfChild(c), i) << s(line(c));
        EXPECT_TRUE(c->isValid()) << s(line(c));
        // The status is held to the parent and index checks but not to those on its place in the
        // view.
        if (c->role() == QAccessible::StatusBar) continue;
        EXPECT_FALSE(c->rect().isEmpty()) << s(line(c));
        // Cards beyond the carousel's page say so.
        EXPECT_EQ(viewRect.intersects(c->rect()), !c->state().offscreen) << s(line(c));
        // An offscreen child does not meet the view's rectangle, so it has no point there for
        // childAt to find.
        if (c->state().offscreen) continue;
        // What lies at the centre of a control is that control (or one on top of it).
        EXPECT_TRUE(root->childAt(c->rect().center().x(), c->rect().center().y())) << s(line(c));
    }
}

TEST_F(TreeTest, FocusAndTheLanguageToggleAreStatesAndTheyAreTold) {
    dismissNotify();
    listen();
    // The inherited tabTo has its own wording for controls, "toggle button", where line() says
    // "button" for the push button role.
    ASSERT_TRUE(tabTo("toggle button: Language"));
    AccessBridge::current()->sync();
    QAccessibleInterface* focused = view()->focusChild();
    ASSERT_TRUE(focused);
    EXPECT_EQ(s(line(focused)), "button: Language");
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->state().checkable);
    EXPECT_FALSE(focused->state().checked);
    EXPECT_TRUE(told(QAccessible::Focus, focused->object()));
    EXPECT_FALSE(find("button: Help")->state().focused);

    // Drops what the tabbing caused, so the reorder expected below has to come from the press.
    heard.clear();
    // Kept before the press, because the toggle cannot be found by its line once the language
    // panel covers it.
    QObject* toggle = focused->object();
    ASSERT_TRUE(press("button: Language"));
    AccessBridge::current()->sync();
    // The panel of languages has the keys now; the toggle below it is no longer listed.
    EXPECT_TRUE(qobject_cast<Button*>(toggle)->isSelected());
    EXPECT_TRUE(told(QAccessible::ObjectReorder, AccessBridge::current()->stage()->view()));
    EXPECT_TRUE(find("item: Deutsch")) << s(lines(view()));
}

TEST_F(TreeTest, PressOnACardOpensItsModelAndTheNewScreenIsRead) {
    dismissNotify();
    QAccessibleInterface* card = find("button: Pimlo");
    ASSERT_TRUE(card);
    // The joined names equal the press action alone, so a card must offer no second action.
    EXPECT_EQ(s(card->actionInterface()->actionNames()), s(QAccessibleActionInterface::pressAction()));
    ASSERT_TRUE(press("button: Pimlo"));
    stepSeconds(1);
    ASSERT_TRUE(qobject_cast<FunMenu*>(app().activeScene()));
    // The second button reads Connect while there is no link; on the same screen with a robot
    // connected it reads Disconnect, as a later test checks.
    EXPECT_EQ(s(lines(view())), "button: Back | button: Connect | button: Rocker Control | button: Program | "
                                "button: DIY Control | status: Disconnected");
}

TEST_F(TreeTest, ADialogIsReadAsItsTextWithItsButtonsInsideAndOnlyThem) {
    dismissNotify();
    bool okd = false;
    Notify::getInstance().showNotify("Please turn on Bluetooth", false, [&] { okd = true; }, true);
    step();
    QAccessibleInterface* root = view();
    // The home screen lists eight entries, so a count of two shows that the controls under the
    // dialog have left the tree. They are back once it closes, which the search for Tarvik at the
    // end confirms.
    ASSERT_EQ(root->childCount(), 2) << s(lines(root));
    QAccessibleInterface* dialog = root->child(0);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(s(dialog->text(QAccessible::Name)), s(Notify::getInstance().messageText()));
    EXPECT_TRUE(dialog->state().modal);
    EXPECT_EQ(s(lines(dialog)), "button: Cancel | button: OK");
    // The buttons belong to the dialog and not to the view, so going up from a button leads to the
    // message it answers.
    for (int i = 0; i < dialog->childCount(); ++i) EXPECT_EQ(dialog->child(i)->parent(), dialog) << i;
    // act() turns the event loop and steps for a second, so the callback has run and the dialog
    // has closed by the checks that follow.
    ASSERT_TRUE(act(find("button: OK"), QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(okd);
    EXPECT_FALSE(Notify::getInstance().isShown());
    EXPECT_TRUE(find("button: Tarvik"));
}

TEST_F(TreeTest, TheJoystickIsADialWhoseValueSaysWhereItIsPushed) {
    dismissNotify();
    // Only the flag is set, before the scene is opened; no robot is connected in this test.
    Globals::bleIsConnect = true;
    ASSERT_TRUE(qobject_cast<RemoteControl*>(app().openScene(Globals::pimlo, "RemoteControl")));
    stepSeconds(1);
    dismissPrompt();
    step();
    listen();
    // Found once and then read in every case, so the same interface has to report the stick's
    // present position.
    QAccessibleInterface* stick = find("dial: Joystick");
    ASSERT_TRUE(stick) << s(lines(view()));
    EXPECT_EQ(s(stick->text(QAccessible::Value)), "Centre");
    const struct {
        QList<int> keys;
        const char* words;
    } cases[] = {
        {{Qt::Key_Up}, "Up"},
        {{Qt::Key_Left}, "Left"},
        {{Qt::Key_Down}, "Down"},
        {{Qt::Key_Right}, "Right"},
    };
    for (const auto& c : cases) {
        // The release in the case before may have told of a change too; clearing makes the event
        // checked below belong to this press.
        heard.clear();
        for (int k : c.keys) app().keyDown(k);
        stepSeconds(0.3);
        AccessBridge::current()->sync();
        EXPECT_EQ(s(stick->text(QAccessible::Value)), c.words);
        EXPECT_TRUE(told(QAccessible::ValueChanged, stick->object())) << c.words;
        // Released and checked for Centre again, so that the next case starts from rest and no two
        // directions mix.
        for (int k : c.keys) app().keyUp(k);
        stepSeconds(0.3);
        EXPECT_EQ(s(stick->text(QAccessible::Value)), "Centre") << c.words;
    }
    // "Centre" is spelt alike in English and French, so that check alone would not show the
    // switch; "Haut" does.
    useLanguage("fr");
    EXPECT_EQ(s(stick->text(QAccessible::Value)), "Centre");
    app().keyDown(Qt::Key_Up);
    stepSeconds(0.3);
    EXPECT_EQ(s(stick->text(QAccessible::Value)), "Haut");
    app().keyUp(Qt::Key_Up);
}

TEST_F(TreeTest, TheConnectionStatusIsToldWhenARobotConnects) {
    dismissNotify();
    listen();
    // Taken before the connection, so the name change has to be told on this same object and not
    // on a new one.
    QObject* status = AccessBridge::current()->status();
    EXPECT_TRUE(find("status: Disconnected"));
    ASSERT_TRUE(app().openScene(Globals::pimlo, "FunMenu"));
    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    AccessBridge::current()->sync();
    EXPECT_TRUE(told(QAccessible::NameChanged, status));
    EXPECT_TRUE(find("status: Connected to HC-08 Pimlo")) << s(lines(view()));
    EXPECT_TRUE(find("button: Disconnect")) << s(lines(view()));
}

TEST_F(TreeTest, TheCodingScreenReadsItsPictureButtonsAndEachBlockWithItsSlotValues) {
    dismissNotify();
    auto* coding = qobject_cast<CodingScreen*>(app().openScene(Globals::tarvik, "CodingScreen"));
    ASSERT_TRUE(coding);
    stepSeconds(1);
    dismissNotify();
    // Without a robot the screen opens the connection overlay, which has the keys while up.
    if (BleConnecting* overlay = app().root()->connectionOverlay(); overlay && overlay->isVisible()) {
        app().key(Qt::Key_Escape);
        stepSeconds(1);
    }
    ScriptsPanel* scripts = coding->scriptsPanel();
    ASSERT_TRUE(scripts && scripts->viewedObj);
    const QList<BlockSpec>& rows = Specs::commands_Tarvik();
    // Found by its op, so the test does not depend on the order of the rows.
    const auto row = std::find_if(rows.begin(), rows.end(), [](const BlockSpec& r) { return r.op == "movingDirectionForSec"; });
    ASSERT_NE(row, rows.end());
    auto* move = new Block(*row);
    move->x = 40;
    move->y = 120;
    scripts->viewedObj->scripts << move;
    // The block was added to the object's list directly, so the panel is made to show the object
    // again before the tree is read.
    scripts->viewScriptsFor(scripts->viewedObj);
    step();
    const QStringList all = lines(view());
    // Tests only that these lines are present, so other entries on the screen do not matter.
    for (const char* wanted : {"button: Back", "button: Help", "button: Projects", "button: Save",
                               "button: Play", "button: Stop", "text: Project name",
                               "item: Move forward, speed 200, for 1 sec"})
        EXPECT_TRUE(all.contains(wanted)) << wanted << " in " << s(all);
    // The line edit that takes the typing is heard under the same name.
    AccessBridge::current()->sync();
    EXPECT_EQ(s(coding->nameField()->lineEdit()->accessibleName()), "Project name");
    useLanguage("de");
    EXPECT_TRUE(lines(view()).contains("button: Start")) << s(lines(view()));
}

TEST_F(TreeTest, APopUpWithoutKeysOfItsOwnStillHidesTheScreenBelowIt) {
    dismissNotify();
    auto* coding = qobject_cast<CodingScreen*>(app().openScene(Globals::tarvik, "CodingScreen"));
    ASSERT_TRUE(coding);
    stepSeconds(1);
    dismissNotify();
    coding->ShowNameVar();  // as the palette's "Make a Variable" does
    step();
    ASSERT_TRUE(coding->varNameDialog());
    const QStringList all = lines(view());
    // Finding the dialog's own button first shows that the list is not simply empty, which would
    // satisfy the checks for missing lines below.
    EXPECT_TRUE(all.contains("button: OK")) << s(all);
    EXPECT_FALSE(all.contains("button: Run program")) << s(all);
    // The test before this one finds Back on the same screen without the dialog, so its absence
    // here is the dialog's doing.
    EXPECT_FALSE(all.contains("button: Back")) << s(all);
}
