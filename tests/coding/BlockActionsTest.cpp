// The long press menu of the canvas: "Duplicate" hands a copy to the finger, "Delete Block"
// takes one block out and closes the stack up, "Clean up" lines the stacks up at the left.
// Each is one step of the history; a long press never drags and never opens a slot's menu.
#include "EditFixture.h"

#include "display/blocks/BlockActionMenu.h"
#include "link/ProjectRunner.h"
#include "program/BlockIO.h"
#include "text/JsonValue.h"

namespace {

class BlockActionsTest : public EditTest {
protected:
    // Holds a finger still on a point past the long press time and lifts it.
    void longPress(QPointF at) {
        app().press(at);
        stepSeconds(0.6);
        app().release(at);
        step();
    }
    BlockActionMenu* menu() const {
        BlockActionMenu* m = screen->actionMenu();
        return m && !m->closed() ? m : nullptr;
    }
    QStringList rows() const {
        QStringList out;
        if (BlockActionMenu* m = menu())
            for (int i = 0; i < m->count(); ++i) out << m->rowText(i);
        return out;
    }
    // Presses the menu row, and the finger, still down, carries what the row made so that its
    // corner comes to `corner`.
    void pressRowAndDrag(const QString& row, QPointF corner) {
        ASSERT_NE(menu(), nullptr);
        Node* r = menu()->rowNamed(row);
        ASSERT_NE(r, nullptr) << row.toStdString();
        const QPointF start = AppDriver::centreOf(r);
        app().press(start);
        step();
        BlockView* carried = TouchManage::getInstance().carryTarget();
        ASSERT_NE(carried, nullptr) << "the press hands the copy to the finger";
        const QPointF offset = start - carried->localToGlobal(QPointF());
        const QPointF end = corner + offset;
        for (int i = 1; i <= 8; ++i) {
            app().move(start + (end - start) * (i / 8.0));
            step();
        }
        app().move(end + QPointF(2, 0));
        app().release(end + QPointF(2, 0));
        step();
    }
    QPointF handle(Block* b) const { return grabPointOf(BlockView::of(b)); }
};

TEST_F(BlockActionsTest, ALongPressOpensTheMenuAtTheFingerWithoutDraggingOrOpeningTheSlot) {
    ASSERT_NE(openBase(), nullptr);
    const QString text = programText();
    Block* move = nth(script(0), 1);
    // On the slot of a menu: the long press is the block's.
    const QPointF onSlot = AppDriver::centreOf(BlockArgView::of(move->args()[0].slot));
    longPress(onSlot);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(rows(), (QStringList{"Duplicate", "Delete Block"}));
    EXPECT_FALSE(app().root()->blockMenu() && app().root()->blockMenu()->isVisible());
    EXPECT_FALSE(TouchManage::getInstance().isDragging());
    EXPECT_EQ(programText(), text);
    const QRectF panel = menu()->mapRectToScene(menu()->panel()->bounds());
    EXPECT_LT(QLineF(panel.center(), onSlot).length(), panel.width()) << "at the finger";
    for (int i = 0; i < menu()->count(); ++i) {
        EXPECT_GE(menu()->row(i)->height(), 44);
        EXPECT_GE(menu()->row(i)->width(), 44);
    }
    // A tap beside it closes it and changes nothing.
    app().tap(screen->scriptsPanel()->localToGlobal(QPointF(260, 270)));
    step();
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(programText(), text);
    EXPECT_FALSE(enabled("undoBtn"));
    // The next long press, on the background, is the canvas's.
    longPress(screen->scriptsPanel()->localToGlobal(QPointF(260, 270)));
    EXPECT_EQ(rows(), QStringList{"Clean up"});
    app().tap(screen->scriptsPanel()->localToGlobal(QPointF(260, 290)));
    step();

    // The hat cannot be deleted, so it is not offered; a palette block has no menu.
    longPress(handle(script(0)));
    EXPECT_EQ(rows(), QStringList{"Duplicate"});
    app().tap(screen->scriptsPanel()->localToGlobal(QPointF(260, 270)));
    step();
    tapCategory(Specs::motionCategory);
    longPress(grabPointOf(BlockView::of(specimen("stopMove"))));
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(BlockActionsTest, ADragThatStartsBeforeTheLongPressTimeStaysADrag) {
    ASSERT_NE(openBase(), nullptr);
    Block* loner = script(2);
    const QPointF start = handle(loner);
    app().press(start);
    step();
    app().move(start + QPointF(4, 3));
    stepSeconds(1);  // held still, long past the long press time
    EXPECT_TRUE(TouchManage::getInstance().isDragging());
    EXPECT_EQ(menu(), nullptr);
    app().move(start + QPointF(60, 40));
    step();
    app().release(start + QPointF(60, 40));
    step();
    EXPECT_EQ(menu(), nullptr);
    EXPECT_NE(QPointF(loner->x, loner->y), QPointF(330, 200));
}

TEST_F(BlockActionsTest, DuplicateHandsACopyOfTheStackBelowToTheFingerAndDropsIt) {
    ASSERT_NE(openBase(), nullptr);
    const QString before = programText();
    const QList<quint32> numbersBefore = numbers();
    const quint32 highest = *std::max_element(numbersBefore.begin(), numbersBefore.end());
    Block* from = nth(script(0), 2);  // wait (with its reporter), repeat (with its inner block), servo
    longPress(handle(from));
    pressRowAndDrag("duplicateRow", below(script(1)->bottomBlock()));
    EXPECT_EQ(menu(), nullptr);
    EXPECT_FALSE(TouchManage::getInstance().isDragging());

    // The copy hangs below the loose stack; the original is where it was.
    Block* copy = nth(script(1), 2);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, from);
    EXPECT_EQ(BlockIO::stackToArray(copy), BlockIO::stackToArray(from));
    EXPECT_EQ(nth(script(0), 2), from);
    QList<quint32> copies;
    copy->allBlocksDo([&](Block* b) { copies << b->ID; });
    EXPECT_EQ(copies.size(), 5);
    for (quint32 id : copies) EXPECT_GT(id, highest) << "a copy has a number of its own";
    EXPECT_EQ(QSet<quint32>(copies.begin(), copies.end()).size(), copies.size());

    EXPECT_EQ(screen->history()->undoCount(), 1);
    tapButton("undoBtn");
    EXPECT_EQ(programText(), before);
    EXPECT_EQ(numbers(), numbersBefore);
    tapButton("redoBtn");
    EXPECT_EQ(nth(script(1), 2), copy);
}

TEST_F(BlockActionsTest, ACopyDroppedIntoTheBinIsGone) {
    ASSERT_NE(openBase(), nullptr);
    const QString before = programText();
    longPress(handle(script(2)));
    pressRowAndDrag("duplicateRow", binPoint());
    EXPECT_EQ(programText(), before);
    EXPECT_FALSE(screen->deleArea()->isVisible());
}

TEST_F(BlockActionsTest, DeleteBlockTakesTheBlockAndItsReportersAndTheStackClosesUp) {
    struct Case {
        const char* name;
        int script, index;
        QString after;  // the ops of the script's chain after the delete
    };
    const std::vector<Case> cases = {
        {"a block with a reporter, from the middle", 0, 2, "whenGreenFlag movingDirection doRepeat ServoAngle"},
        {"a loop with what is inside it", 0, 3, "whenGreenFlag movingDirection wait:elapsed:from: ServoAngle"},
        {"the last block", 0, 4, "whenGreenFlag movingDirection wait:elapsed:from: doRepeat"},
        {"the top of a loose stack", 1, 0, "wait:elapsed:from:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openBase(), nullptr);
        const QString before = programText();
        Block* top = script(c.script);
        const QPointF at(top->x, top->y);
        Block* second = nth(top, 1);
        longPress(handle(nth(top, c.index)));
        ASSERT_NE(menu(), nullptr);
        app().tap(menu()->rowNamed("deleteRow"));
        step();
        Block* now = c.index == 0 ? second : top;
        QStringList ops;
        for (Block* b = now; b; b = b->nextBlock()) ops << b->op;
        EXPECT_EQ(ops.join(' '), c.after);
        EXPECT_EQ(QPointF(now->x, now->y), at) << "the stack stays where it was";
        EXPECT_EQ(screen->programObj()->scripts.size(), 3);
        EXPECT_TRUE(screen->saveNeeded());
        tapButton("undoBtn");
        EXPECT_EQ(programText(), before);
    }
}

TEST_F(BlockActionsTest, CleanUpLinesTheStacksUpAtTheLeftInTheirOrderWithEvenGaps) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    ASSERT_TRUE(screen->LoadProject(QStringLiteral(
        R"({"objName":"messy","scripts":[)"
        R"([400,260,[["stopMove"]]],)"
        R"([40,30,[["whenGreenFlag"],["movingDirection","forward",200],["doRepeat",10,[["stopMove"]]]]],)"
        R"([250,120,[["movingDirection","backward",100],["stopMove"]]],)"
        R"([90,400,[["+",1,2]]],)"
        R"([520,120,[["wait:elapsed:from:",1]]]]})")));
    step();
    const QString before = programText();
    const QList<Block*> stacking = screen->programObj()->scripts;
    // Top to bottom (left to right on the same height): the hat, the two at 120, then 260, 400.
    const QList<Block*> expected = {stacking[1], stacking[2], stacking[4], stacking[0], stacking[3]};
    longPress(screen->scriptsPanel()->localToGlobal(QPointF(200, 280)));
    EXPECT_EQ(rows(), QStringList{"Clean up"});
    app().tap(menu()->rowNamed("cleanUpRow"));
    step();
    qreal y = ScriptsPanel::kCleanUpGap;
    for (Block* b : expected) {
        BlockView* v = BlockView::of(b);
        EXPECT_EQ(b->x, ScriptsPanel::kCleanUpLeft) << b->op.toStdString();
        EXPECT_EQ(b->y, y) << b->op.toStdString();
        y = b->y + std::ceil(v->height()) + ScriptsPanel::kCleanUpGap;
    }
    EXPECT_EQ(screen->programObj()->scripts, stacking) << "the stacking and the text's order stay";
    EXPECT_TRUE(screen->saveNeeded());
    EXPECT_EQ(screen->history()->undoCount(), 1);
    tapButton("undoBtn");
    EXPECT_EQ(programText(), before);
    EXPECT_FALSE(screen->saveNeeded());
}

}  // namespace

namespace {

class RunningEditTest : public BlockActionsTest {};

TEST_F(RunningEditTest, AStackAThreadRunsIsHiddenByAnUndoAndReleasedOnlyOnceNoThreadRuns) {
    ASSERT_NE(openBase(), nullptr);
    // A second green-flag script: a copy of the first, dropped loose.
    longPress(handle(script(0)));
    pressRowAndDrag("duplicateRow", loose({40, 300}, screen));
    ASSERT_EQ(screen->programObj()->scripts.size(), 4);
    Block* copy = screen->programObj()->scripts.last();
    ASSERT_EQ(copy->op, "whenGreenFlag");
    QPointer<BlockView> copyView = BlockView::of(copy);
    tapButton("playBtn");
    runFrames(10);
    ASSERT_TRUE(screen->runner()->running());  // both scripts wait out their seven seconds

    tapButton("undoBtn");
    EXPECT_EQ(screen->programObj()->scripts.size(), 3);
    ASSERT_TRUE(copyView);
    EXPECT_EQ(copyView->parentNode(), nullptr) << "off the canvas";
    // A new edit drops the redo step, so nothing will bring the copy back: it goes, but only
    // once no thread runs.
    dragBlock(BlockView::of(script(2)), loose({260, 260}, screen));
    EXPECT_FALSE(enabled("redoBtn"));
    runFrames(10);
    EXPECT_TRUE(screen->runner()->running());
    EXPECT_TRUE(copyView) << "still run";
    tapButton("stopBtn");
    runFrames(3);
    AppDriver::flushDeletes();
    EXPECT_FALSE(copyView);
}

}  // namespace
