// The block palette, its category column and the block manual on a started app: what each
// category lists and in which order, the variables in the Variate category, the pool that keeps
// what was typed into a specimen, and the manual's untouchable blocks with their descriptions.
#include "DragFixture.h"

#include "program/BlockDescriptions.h"
#include "display/blocks/BlockManual.h"
#include "display/blocks/BlockType.h"
#include "display/stage/Stage.h"
#include "display/blocks/BlocksPanel.h"
#include "program/Variable.h"
#include "display/stage/MovieClip.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/Notify.h"

namespace {

class PaletteTest : public DragTest {
protected:
    void SetUp() override {
        // The base SetUp comes first: it starts the app and creates host.screen, which becomes the
        // palette's parent. The palette is not deleted by hand, since it goes with the screen in
        // TearDown.
        DragTest::SetUp();
        palette = new BlocksPanel(host.screen);
        palette->setProgram(&program);
        palette->onSaveNeeded = [this] { host.setSaveNeeded(); };
        // Joins text and warning flag into one string, so a single comparison checks both, and an
        // empty list means nothing was said.
        palette->onMessage = [this](const QString& text, bool isWarning) { told << text + (isWarning ? " (warning)" : ""); };
    }
    QStringList shownOps() const {
        QStringList out;
        // Variable reporters share one op, so the block's spec, which holds the variable's name,
        // tells them apart: a variable A reads var:A.
        for (Block* b : palette->shownBlocks()) out << (b->op == Specs::GET_VAR ? "var:" + b->spec : b->op);
        return out;
    }
    // Takes the expected ops straight from the model's command table in row order, leaving
    // separators out, so a test need not repeat the table.
    static QStringList tableOps(const QString& model, int category) {
        QStringList out;
        for (const BlockSpec& row : Specs::commandsFor(model))
            if (!row.isSeparator() && row.category == category) out << row.op;
        return out;
    }
    BlocksPanel* palette = nullptr;
    QStringList told;  // what the palette had for the user
};

TEST_F(PaletteTest, TheTarvikControlCategoryListsItsRowsInOrderWithoutGaps) {
    palette->showBlocks(Specs::controlCategory);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(shownOps(), (QStringList{"wait:elapsed:from:", "doRepeat", "doForever", "doIf", "doIfElse", "doWaitUntil",
                                       "doUntil", "stopAll"}));
    // one under the other, 4 apart, no room left for the separators
    const auto& shown = palette->shownBlocks();
    for (int i = 1; i < shown.size(); ++i)
        EXPECT_NEAR(BlockView::of(shown[i])->y(),
                    BlockView::of(shown[i - 1])->y() + BlockView::of(shown[i - 1])->height() + 4, 0.01);
    EXPECT_EQ(BlockView::of(shown.first())->x(), BlocksPanel::kLeft);
    EXPECT_EQ(BlockView::of(shown.first())->y(), BlocksPanel::kTop);
}

TEST_F(PaletteTest, EveryCategoryOfEveryModelShowsItsTableRowsAndNeverTheHat) {
    for (const QString& model : {Globals::tarvik, Globals::pimlo, Globals::Quillet}) {
        Globals::currentDevive = model;
        for (const BlockType::Category& c : BlockType::categories()) {
            // Data is left out because its list depends on the program's variables, not on the
            // table alone.
            if (c.id == Specs::dataCategory) continue;
            palette->showBlocksForCategory(c.id);
            EXPECT_EQ(shownOps(), tableOps(model, c.id)) << model.toStdString() << " " << c.id;
            EXPECT_FALSE(shownOps().contains("whenGreenFlag"));
            for (Block* b : palette->shownBlocks()) EXPECT_EQ(b->color(), Specs::blockColor(c.id));
        }
        palette->clearBlocks();
    }
}

TEST_F(PaletteTest, VariateShowsTheButtonThenTheSortedVariablesThenSetAndChange) {
    palette->showBlocksForCategory(Specs::dataCategory);
    ASSERT_NE(palette->makeVarButton(), nullptr);
    EXPECT_TRUE(palette->shownBlocks().isEmpty());  // no variables: only the button

    ASSERT_NE(palette->createVar("b"), nullptr);
    ASSERT_NE(palette->createVar("A"), nullptr);
    // The set and change blocks appear with the first variable; before it, the list was empty.
    // Each successful createVar refreshes the open category and marks the project for saving once,
    // hence the 2 below.
    EXPECT_EQ(shownOps(), (QStringList{"var:A", "var:b", "setVar:to:", "changeVar:by:"}));
    EXPECT_EQ(host.saveMarks, 2);
    EXPECT_EQ(program.lookupVar("A")->value.toInt(), 0);
    // the button stands first
    EXPECT_LT(palette->makeVarButton()->y(), BlockView::of(palette->shownBlocks().first())->y());

    // a name taken already is refused with the warning, and nothing changes
    EXPECT_EQ(palette->createVar("A"), nullptr);
    EXPECT_EQ(told, QStringList{"The variable is already exist. (warning)"});
    EXPECT_FALSE(Notify::getInstance().isShown()) << "the screen shows it, not the palette";
    EXPECT_EQ(program.variables().size(), 2u);
    EXPECT_EQ(host.saveMarks, 2);
    // but names differing in case are two variables
    EXPECT_NE(palette->createVar("a"), nullptr);
}

TEST_F(PaletteTest, ASpecimenKeepsWhatWasTypedAcrossCategoriesAndVariablesFollowTheProgram) {
    palette->showBlocksForCategory(Specs::motionCategory);
    Block* move = palette->shownBlocks().first();
    // The test holds a raw pointer to a specimen it does not own. The block outlives the category
    // change because the palette keeps it in its pool instead of deleting it, so the pointer
    // comparison below is valid.
    move->setArg(1, QStringLiteral("123"));
    palette->showBlocksForCategory(Specs::controlCategory);
    EXPECT_FALSE(palette->shownBlocks().contains(move));
    palette->showBlocksForCategory(Specs::motionCategory);
    EXPECT_EQ(palette->shownBlocks().first(), move);  // back from the pool
    EXPECT_EQ(move->argValue(1).toString(), "123");

    // another project in the same screen: its variables are the ones listed
    program.addVariable("speed", 0);
    // Variables added to the program directly reach the list when the category is shown again;
    // createVar, by contrast, refreshes it by itself.
    palette->showBlocksForCategory(Specs::dataCategory);
    EXPECT_EQ(shownOps().first(), "var:speed");
    program.clearVariables();
    program.addVariable("distance", 0);
    palette->showBlocksForCategory(Specs::dataCategory);
    EXPECT_EQ(shownOps().first(), "var:distance");
    EXPECT_EQ(shownOps().size(), 3);
}

TEST_F(PaletteTest, TheColumnSelectsTheTappedCategoryAndSaysWhichItIs) {
    auto* column = new BlockType(BlockType::pictureFrameFor(Globals::pimlo), host.screen);
    column->setXY(0, 0);
    EXPECT_EQ(column->picture()->currentFrame(), 2);
    QList<int> asked;
    column->addEventListener(BlockType::SHOW_BLOCKS, [&](Event& e) { asked << e.data.toInt(); });
    // The six labels stand for the categories 2 to 7 in order, so label k asks for k + 2: label 2,
    // Control, sends 4. Each tap sends one event with the id as its data.
    for (int k = 0; k < 6; ++k) app().tap(column->label(k));
    EXPECT_EQ(asked, (QList<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(column->selectedCategory(), 7);
    // The last tap was on label 5, so that one has the selected colour and label 0 has gone back
    // to the plain one.
    EXPECT_EQ(column->label(5)->format().color, QColor::fromRgb(0x666697));
    EXPECT_EQ(column->label(0)->format().color, QColor::fromRgb(0xE8E8E8));
    EXPECT_EQ(column->label(2)->text(), "Control");
}

TEST_F(PaletteTest, TheManualOpensOnMotionWithEachBlocksDescriptionAndItsBlocksTakeNoTouches) {
    for (const QString& model : {Globals::tarvik, Globals::pimlo, Globals::Quillet}) {
        Globals::currentDevive = model;
        auto* manual = new BlockManual(Globals::ScreenWidth, Globals::ScreenHeight, host.screen);
        EXPECT_EQ(manual->shownCategory(), Specs::motionCategory);
        EXPECT_EQ(manual->column()->picture()->currentFrame(), 2) << model.toStdString();  // the Pimlo, for every model
        for (const BlockType::Category& c : BlockType::categories()) {
            // Turns the reference into its index by its distance from the first element. This
            // needs categories() to return a reference to the same contiguous list on each call
            // and c to be a reference; a copy would give a meaningless number.
            app().tap(manual->column()->label(int(&c - &BlockType::categories()[0])));
            ASSERT_EQ(manual->shownCategory(), c.id);
            QStringList ops, texts, expectedTexts;
            for (Block* b : manual->shownBlocks()) {
                ops << b->op;
                EXPECT_FALSE(TouchManage::getInstance().isRegistered(BlockView::of(b)));
                EXPECT_FALSE(BlockView::of(b)->touchable());
            }
            for (TextField* t : manual->texts()) texts << t->text();
            // Here the texts outnumber the blocks, four to three: the first describes creating a
            // variable and has no block, so the second belongs to the sample reporter.
            if (c.id == Specs::dataCategory) {
                EXPECT_EQ(ops, (QStringList{"readVariable", "setVar:to:", "changeVar:by:"}));
                EXPECT_EQ(manual->shownBlocks().first()->spec, "Variable 1");
                expectedTexts = QStringList{"Create a new variable for the program.", "Call the variable.",
                                            BlockDescriptions::shown("setVar:to:"), BlockDescriptions::shown("changeVar:by:")};
            } else {
                EXPECT_EQ(ops, tableOps(model, c.id)) << model.toStdString();
                for (const QString& op : ops) expectedTexts << BlockDescriptions::shown(op);
            }
            EXPECT_EQ(texts, expectedTexts) << model.toStdString() << " " << c.id;
        }
        // a slot of a manual block cannot be opened: the touch finds nothing of the block
        app().tap(manual->column()->label(0));
        Block* first = manual->shownBlocks().first();
        Node* hit = app().stage()->touches().hitTest(AppDriver::centreOf(BlockArgView::of(first->args().first().slot)));
        EXPECT_FALSE(hit && BlockView::of(first)->containsNode(hit));
        // A QPointer turns null when its object is deleted. The raw manual pointer may dangle once
        // the back button has been tapped, so the checks after that go through shown.
        const QPointer<BlockManual> shown = manual;
        app().tap(manual->backButton());
        step();
        // The manual may still be waiting for its deferred delete at this point, but it must
        // already be off the screen; flushing the deletes then has to destroy it.
        EXPECT_TRUE(!shown || !shown->parentNode());
        AppDriver::flushDeletes();
        EXPECT_TRUE(shown.isNull());
    }
}

}  // namespace
