// The choice list on a started app: a tap on a menu slot opens it through the root, a tap on a
// row chooses, a tap on the dim layer closes.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockMenu.h"
#include "display/blocks/BlockView.h"
#include "display/stage/Quad.h"
#include "display/stage/Stage.h"
#include "display/stage/TextField.h"
#include "display/ui/List.h"
#include "display/ui/TextInput.h"
#include "display/Globals.h"
#include "app/Root.h"
#include "text/Translator.h"
#include "support/AppTest.h"
#include "support/Pointers.h"

namespace {

// Runs the choice list on a started app: a test puts a block's figure on the root, taps one of its
// slots, and compares what the root's menu shows with what the block then holds. The block is the
// model, so a choice counts only once argValue() has it; the menu's rows and panel are just the
// view of it. A step() follows each tap before anything is checked. The hooks
// BlockArg::userChanged and BlockMenu::variableNames are static, so they reach across tests and
// are cleared after each one. The pointer fixture repeats the central case with other ways of
// tapping.
class BlockMenuTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        // Menu items are looked up per model (BlockArg::menuItems takes its name), so the tests
        // settle on one model once the app has started.
        Globals::currentDevive = Globals::tarvik;
    }
    void TearDown() override {
        // Tests hang lambdas on this hook that count into their own local variables; left in
        // place, it would write to a counter that no longer exists.
        BlockArg::userChanged = nullptr;
        BlockMenu::variableNames = nullptr;
        AppTest::TearDown();
    }

    // A shown block at a place of the stage (stage units), on the root, below its overlay.
    Block* place(const QString& spec, qreal x, qreal y, const QVariantList& defaults = {}) {
        auto* b = new Block(spec, QStringLiteral(" "), 0xF6AA4F, QStringLiteral("go"), defaults);
        BlockView* v = BlockView::make(b);
        app().root()->addChild(v);
        v->moveTo(x, y);
        return b;
    }
    // The index counts slots and not labels, so 0 is the %m slot of "go %m.motor". It serves only
    // an argument that still holds a slot, not one filled by a reporter.
    BlockArgView* slotOf(Block* b, int i = 0) { return BlockArgView::of(b->args()[i].slot); }
    BlockMenu* menu() { return app().root()->blockMenu(); }
    void tapSlot(BlockArgView* slot) {
        app().tap(slot);
        step();
    }
    void useLanguage(const QString& lang) {
        // The change of language reports back through a callback, so the app is stepped until it
        // comes, 120 times at most. A failed ASSERT_TRUE leaves just this helper; the calling test
        // goes on.
        bool done = false;
        Translator::setLanguageValue(lang, [&] { done = true; });
        for (int i = 0; i < 120 && !done; ++i) step();
        ASSERT_TRUE(done);
    }
};

// The same taps as a mouse would make them or as touches, with a second finger meanwhile too.
class BlockMenuPointerTest : public BlockMenuTest, public testing::WithParamInterface<Pointer> {
protected:
    void SetUp() override {
        BlockMenuTest::SetUp();
        // The base fixture has already started the app; this second start gives it the pixels and
        // dpi the pointer kind needs. The pointer is attached afterwards, as it works on the app
        // it is given.
        startApp(PointerRoute::pixelsFor(GetParam()), PointerRoute::dpiFor(GetParam()));
        pointer_.use(app(), GetParam());
    }
    PointerRoute pointer_;
};

TEST_P(BlockMenuPointerTest, TapOpensTheModelsItemsAndARowChooses) {
    int marks = 0;
    BlockArg::userChanged = [&] { ++marks; };
    Block* b = place(QStringLiteral("go %m.direction"), 40, 40, {QStringLiteral("backward")});
    tapSlot(slotOf(b));
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(menu()->items(), (QStringList{"forward", "backward", "to the left", "to the right"}));
    ASSERT_NE(menu()->list(), nullptr);
    EXPECT_EQ(menu()->list()->selectedIndex(), 1);  // the current value's row
    app().tap(menu()->list()->itemNode(2));
    step();
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_EQ(b->argValue(0), QVariant(QStringLiteral("to the left")));
    // The hook was set before the block was placed, so this also shows that building with a
    // default and opening the list make no mark.
    EXPECT_EQ(marks, 1);
    // reopened: the new value is the selected row
    tapSlot(slotOf(b));
    EXPECT_EQ(menu()->list()->selectedIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(Pointers, BlockMenuPointerTest,
                         testing::Values(Pointer::Direct, Pointer::Touch, Pointer::SecondFinger), pointerName);

TEST_F(BlockMenuTest, OpensTowardsTheLargerRoom) {
    const qreal h = Globals::ScreenHeight;
    // At h - 40 less than 40 units remain below the slot and nearly the whole screen lies above
    // it, so the list has to open upward.
    Block* low = place(QStringLiteral("go %m.motor"), 40, h - 40);
    tapSlot(slotOf(low));
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_TRUE(menu()->opensUpward());
    // Only the top edge of this rectangle is used, so the height of 15 has no effect. The list may
    // grow from the screen's top to that edge, and the panel's bottom rests on it.
    const QRectF slotRect = menu()->mapRectFromItem(slotOf(low), QRectF(0, 0, slotOf(low)->slotWidth(), 15));
    EXPECT_NEAR(menu()->maxListHeight(), slotRect.top(), 0.5);
    EXPECT_NEAR(menu()->panel()->y() + menu()->panel()->height(), slotRect.top(), 1.5);
    // The root has a single menu for all slots, so it is closed before the next slot opens it.
    menu()->close();

    Block* high = place(QStringLiteral("go %m.motor"), 40, 10);
    tapSlot(slotOf(high));
    EXPECT_FALSE(menu()->opensUpward());
    const QRectF highRect = menu()->mapRectFromItem(slotOf(high), QRectF(0, 0, slotOf(high)->slotWidth(), slotOf(high)->slotHeight()));
    EXPECT_NEAR(menu()->panel()->y(), highRect.bottom(), 0.5);
    EXPECT_NEAR(menu()->maxListHeight(), h - highRect.bottom(), 0.5);
}

TEST_F(BlockMenuTest, VariableMenuListsTheProgramsVariablesOrNothing) {
    Block* b = place(QStringLiteral("set %m.var to %s"), 40, 40);
    tapSlot(slotOf(b));
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_TRUE(menu()->items().isEmpty());
    // the dim layer closes it and leaves the value alone
    app().tap(QPointF(Globals::ScreenWidth - 5, Globals::ScreenHeight - 5));
    step();
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_EQ(b->argValue(0), QVariant(QString()));

    // The hook is set after the block was made and the new names still appear, so they are fetched
    // when the list opens and not kept from the first time.
    BlockMenu::variableNames = [] { return QStringList{"score", "speed"}; };
    b->setArg(0, QStringLiteral("speed"));
    tapSlot(slotOf(b));
    EXPECT_EQ(menu()->items(), (QStringList{"score", "speed"}));
    EXPECT_EQ(menu()->list()->itemText(0), QStringLiteral("score"));
    EXPECT_EQ(menu()->list()->selectedIndex(), 1);
}

TEST_F(BlockMenuTest, ShowsTranslationsButKeepsTheEnglishValue) {
    useLanguage(QStringLiteral("de"));
    const QString shown = Translator::map(QStringLiteral("to the left"));
    // Without a real translation the checks below would pass even if the slot stored the shown
    // text.
    ASSERT_NE(shown, QStringLiteral("to the left"));
    Block* b = place(QStringLiteral("go %m.direction"), 40, 40, {QStringLiteral("to the left")});
    EXPECT_EQ(b->args()[0].slot->shownText(), shown);
    EXPECT_EQ(b->argValue(0), QVariant(QStringLiteral("to the left")));
    tapSlot(slotOf(b));
    EXPECT_EQ(menu()->list()->itemText(2), shown);
    app().tap(menu()->list()->itemNode(0));
    step();
    EXPECT_EQ(b->argValue(0), QVariant(QStringLiteral("forward")));
    EXPECT_EQ(b->args()[0].slot->shownText(), Translator::map(QStringLiteral("forward")));
    // The language is set by a static call and not on this app, so English is put back for tests
    // that expect English texts.
    useLanguage(QStringLiteral("en"));
}

TEST_F(BlockMenuTest, AMenuTheModelLacksOffersNothingAndChangesNothing) {
    Block* b = place(QStringLiteral("go %m.stop"), 40, 40, {QStringLiteral("all")});
    tapSlot(slotOf(b));
    EXPECT_TRUE(menu()->isVisible());
    // The menu itself is open, with its dim layer ready to take the closing tap; just the panel
    // stays hidden, as there are no rows to show.
    EXPECT_FALSE(menu()->panel()->isVisible());
    app().tap(QPointF(Globals::ScreenWidth - 5, 5));
    step();
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_EQ(b->argValue(0), QVariant(QStringLiteral("all")));
}

TEST_F(BlockMenuTest, TappingATypedSlotPutsTheKitInputOnItAndTypingGoesIntoTheSlot) {
    int marks = 0;
    BlockArg::userChanged = [&] { ++marks; };
    // Focus needs an active scene, as it is under a shown window.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&app().stage()->scene(), &activate);
    Block* b = place(QStringLiteral("wait %n secs"), 40, 40);
    BlockArgView* slot = slotOf(b);
    tapSlot(slot);
    EXPECT_FALSE(menu()->isVisible());  // not a menu slot
    ASSERT_NE(slot->inputField(), nullptr);
    EXPECT_TRUE(slot->inputField()->hasFocus());
    // The %n slot starts with "1": the backspace empties it, "2" is taken, "x" is refused as no
    // part of a number, and "5" makes "25".
    slot->inputField()->typeText(QStringLiteral("\b2x5"));
    EXPECT_EQ(b->argValue(0), QVariant(QStringLiteral("25")));
    EXPECT_EQ(marks, 3);  // "", "2", "25": the refused key changed nothing
    slot->endEdit();
    // Runs the deferred deletions, so the slot is examined with its input gone and its own text
    // field has to show the value.
    AppDriver::flushDeletes();
    EXPECT_EQ(slot->inputField(), nullptr);
    EXPECT_EQ(slot->field()->text(), QStringLiteral("25"));
}

}  // namespace
