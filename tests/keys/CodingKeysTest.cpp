// A program built, edited, run, stopped, saved and trimmed from the keyboard alone.
#include "projects/CodingFixture.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockCarry.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/focus/FocusManager.h"
#include "display/focus/FocusScope.h"
#include "display/ui/TextInput.h"
#include "link/ProjectRunner.h"
#include "program/Block.h"
#include "screens/coding/CodingKeys.h"
#include "interpreter/BlockRuntime.h"
#include "text/Translator.h"

class CodingKeysTest : public CodingTest {
protected:
    static FocusScope* scope() { return FocusManager::current()->activeScope(); }
    static QString focusedText() {
        FocusScope* s = scope();
        const auto t = s ? s->current() : std::nullopt;
        return t ? FocusTarget::roleName(t->role) + ": " + t->displayName() : QString();
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        app().key(k, m);
        step();
    }
    bool tabTo(const QString& text) {
        for (int i = 0; i < 80; ++i) {
            if (focusedText() == text) return true;
            key(Qt::Key_Tab);
        }
        return false;
    }
    Block* hat() const {
        for (BlockView* top : screen->scriptsPanel()->topViews())
            if (top->block()->op == "whenGreenFlag") return top->block();
        return nullptr;
    }
};

TEST_F(CodingKeysTest, AProgramIsBuiltRunAndSavedWithoutAPointer) {
    throughWindow = true;  // typing goes to the real text inputs
    ASSERT_NE(open("Tarvik"), nullptr);
    ASSERT_NE(hat(), nullptr);

    // Pick the timed forward block from the Motion page of the palette.
    ASSERT_TRUE(tabTo("tab: Motion"));
    key(Qt::Key_Return);
    ASSERT_TRUE(tabTo("block: Move forward, speed 200"));
    key(Qt::Key_Down);  // the palette's column, whatever the blocks' widths
    ASSERT_EQ(focusedText(), "block: Move forward, speed 200, for 1 sec");
    key(Qt::Key_Return);
    const BlockCarry& carry = screen->keys()->carry();
    ASSERT_TRUE(carry.carrying());
    EXPECT_FALSE(screen->blocksPanel()->isVisible()) << "the palette gives way, as under a finger";

    // The arrows walk the places the canvas offers; the one under the hat is among them.
    bool underHat = false;
    for (int i = 0; i < carry.places().size() && !underHat; ++i) {
        const auto t = screen->scriptsPanel()->nearestTarget();
        underHat = t && t->block == hat() && t->kind == ScriptsPanel::INSERT_NORMAL;
        if (!underHat) key(Qt::Key_Down);
    }
    ASSERT_TRUE(underHat);
    key(Qt::Key_Return);
    EXPECT_FALSE(carry.carrying());
    Block* move = hat()->nextBlock();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(focusedText(), "block: Move forward, speed 200, for 1 sec") << "the dropped block keeps the focus";
    EXPECT_TRUE(screen->saveNeeded());

    // Its speed slot: Enter types into it, Enter again ends the typing.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedText(), "slot: forward");  // the block's first slot, a menu
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedText(), "slot: 200");
    key(Qt::Key_Return);
    auto* slot = qobject_cast<BlockArgView*>(scope()->currentNode());
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->inputField(), nullptr);
    app().typeKeys("\b\b\b150");
    key(Qt::Key_Return);
    EXPECT_EQ(focusedText(), "slot: 150");

    // F5 plays: the robot is told to go at 150; Escape stops while it runs.
    writes.clear();
    key(Qt::Key_F5);
    stepSeconds(0.5);
    ASSERT_TRUE(screen->runner()->running());
    bool sent = false;
    for (const QString& w : writes) sent = sent || w.contains("150");
    EXPECT_TRUE(sent) << writes.join(" | ").toStdString();
    key(Qt::Key_Escape);
    stepSeconds(0.3);
    EXPECT_FALSE(screen->runner()->running());
    EXPECT_EQ(QString(app().activeScene()->metaObject()->className()), "CodingScreen") << "Escape stopped, not left";

    // A name, then Ctrl+S saves.
    ASSERT_TRUE(tabTo("text input: Project name"));
    key(Qt::Key_Return);
    app().typeKeys("Keys");
    key(Qt::Key_Tab);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(screen->saveNeeded());
    EXPECT_GT(screen->projectId(), 0);
    EXPECT_TRUE(messageShown("Save successfully."));
    key(Qt::Key_Return);  // the message box's OK
    EXPECT_FALSE(Notify::getInstance().isShown());

    // Delete takes the focused canvas block away; the hat stays whatever is asked.
    ASSERT_TRUE(tabTo("block: Move forward, speed 150, for 1 sec"));
    key(Qt::Key_Delete);
    EXPECT_EQ(hat()->nextBlock(), nullptr);
    ASSERT_TRUE(tabTo("block: when clicked"));
    key(Qt::Key_Delete);
    EXPECT_NE(hat(), nullptr);
}

TEST_F(CodingKeysTest, EscapePutsACarriedBlockBackAndAMenuSlotIsChosenWithArrows) {
    ASSERT_NE(open("Tarvik"), nullptr);
    ASSERT_TRUE(tabTo("tab: Motion"));
    key(Qt::Key_Return);
    ASSERT_TRUE(tabTo("block: Move forward, speed 200"));
    const int before = int(screen->scriptsPanel()->topViews().size());
    key(Qt::Key_Return);
    ASSERT_TRUE(screen->keys()->carry().carrying());
    key(Qt::Key_Escape);
    EXPECT_FALSE(screen->keys()->carry().carrying());
    EXPECT_EQ(int(screen->scriptsPanel()->topViews().size()), before) << "a palette copy is thrown away";
    EXPECT_EQ(QString(app().activeScene()->metaObject()->className()), "CodingScreen");

    // Dropped at the free place, it starts a script of its own; its direction is a menu slot.
    key(Qt::Key_Return);
    for (int i = 0; i < 40 && !screen->keys()->carry().atFreePlace(); ++i) {
        key(Qt::Key_Down);
    }
    ASSERT_TRUE(screen->keys()->carry().atFreePlace());
    key(Qt::Key_Return);
    EXPECT_EQ(int(screen->scriptsPanel()->topViews().size()), before + 1);
    key(Qt::Key_Tab);
    const QString first = focusedText();
    ASSERT_TRUE(first.startsWith("slot: ")) << first.toStdString();
    key(Qt::Key_Return);
    ASSERT_TRUE(app().root()->blockMenu()->isVisible());
    key(Qt::Key_Down);
    const QString chosen = focusedText().mid(QString("list item: ").size());
    key(Qt::Key_Return);
    EXPECT_FALSE(app().root()->blockMenu()->isVisible());
    auto* slot = qobject_cast<BlockArgView*>(scope()->currentNode());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(focusedText(), "slot: " + chosen);
}

TEST_F(CodingKeysTest, TabWalksTheTitleBarTheColumnThePaletteTheCanvasAndTheRunButtons) {
    ASSERT_NE(open("Tarvik"), nullptr);
    const QStringList bar{"button: Back", "text input: Project name", "button: Save", "button: Projects",
                          "button: Help"};
    const QStringList column{"tab: Motion", "tab: Voice&Light", "tab: Control", "tab: Sensing", "tab: Math",
                             "tab: Variate"};
    const QStringList run{"button: Play", "button: Stop"};
    QStringList seen;
    scope()->clearCurrent();
    for (int i = 0; i < 14; ++i) {
        key(Qt::Key_Tab);
        seen << focusedText();
    }
    EXPECT_EQ(seen, bar + column + QStringList{"block: when clicked"} + run);
    // With a category open its blocks come between the column and the canvas.
    ASSERT_TRUE(tabTo("tab: Control"));
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_TRUE(focusedText().startsWith("block: ")) << focusedText().toStdString();
}

TEST_F(CodingKeysTest, TheVariableDialogAndTheProjectListTakeTheKeys) {
    throughWindow = true;
    ASSERT_NE(open("Tarvik"), nullptr);
    ASSERT_TRUE(tabTo("tab: Variate"));
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    ASSERT_EQ(focusedText(), "button: " + Translator::map("Make a Variable"));
    key(Qt::Key_Return);
    ASSERT_NE(screen->varNameDialog(), nullptr);
    app().typeKeys("speed");  // the field has the keyboard at once
    key(Qt::Key_Tab);         // leaves it for Cancel
    EXPECT_EQ(focusedText(), "button: " + Translator::map("Cancel"));
    key(Qt::Key_Tab);
    key(Qt::Key_Return);      // OK
    EXPECT_EQ(screen->varNameDialog(), nullptr);
    EXPECT_TRUE(screen->runtime()->allVarNames().contains("speed"));

    // Enter in the name field is the dialog's OK as well.
    ASSERT_TRUE(tabTo("button: " + Translator::map("Make a Variable")));
    key(Qt::Key_Return);
    ASSERT_NE(screen->varNameDialog(), nullptr);
    app().typeKeys("turn");
    key(Qt::Key_Return);
    EXPECT_EQ(screen->varNameDialog(), nullptr);
    EXPECT_TRUE(screen->runtime()->allVarNames().contains("turn"));

    ASSERT_TRUE(tabTo("button: Projects"));
    key(Qt::Key_Return);
    stepSeconds(0.4);
    ASSERT_TRUE(screen->projectListShown());
    EXPECT_EQ(focusedText(), "button: New Project");
    key(Qt::Key_Escape);
    stepSeconds(0.4);
    EXPECT_FALSE(screen->projectListShown());
    EXPECT_EQ(QString(app().activeScene()->metaObject()->className()), "CodingScreen");
}
