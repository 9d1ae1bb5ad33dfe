// Undo and redo on the coding screen: every kind of edit a finger makes on the canvas is taken
// back to the very project text and block numbers it had, and done again to the text it made.
#include "EditFixture.h"

#include "display/stage/Image.h"
#include "program/Variable.h"

namespace {

class UndoTest : public EditTest {};

// The name labels a failing row through SCOPED_TRACE. The function is called once per row, after
// the base has been opened again, so it must look its blocks up when it runs and not keep pointers
// from an earlier program.
struct Edit {
    const char* name;
    std::function<void()> run;
};

TEST_F(UndoTest, EachEditIsUndoneAndRedoneToTheSameTextAndNumbers) {
    // Building the table runs nothing: the lambdas capture the fixture alone, and script() and
    // nth() are resolved inside the call. An ASSERT in a lambda or helper leaves just that
    // function, so the test goes on; a gesture given up this way shows as unchanged text further
    // down.
    const std::vector<Edit> edits = {
        {"palette block below the last one", [this] {
             dragFromPalette(Specs::motionCategory, "stopMove", below(script(0)->bottomBlock()));
         }},
        {"stack moved loose", [this] {
             dragBlock(BlockView::of(script(1)), loose({200, 220}, screen));
         }},
        {"block pulled from the middle of a stack", [this] {
             // Counted from the hat as 0, block 2 is the wait with the reporter 3 + 4 in its slot,
             // so a nested block has to come back with it.
             dragBlock(BlockView::of(nth(script(0), 2)), loose({250, 150}, screen));
         }},
        {"stack attached below another", [this] {
             dragBlock(BlockView::of(script(2)), below(script(1)->bottomBlock()));
         }},
        {"stack attached above another", [this] {
             // The carried view is needed first because its height sets the target: the corner
             // goes stackHeight - 2 above the other stack, which makes the two overlap by 2 units.
             BlockView* carried = BlockView::of(script(2));
             dragBlock(carried, above(script(1), carried));
         }},
        {"stack put into a mouth", [this] {
             // Block 3 is the doRepeat, whose mouth already holds a stopMove, so undo must also
             // put that inner stack back as it was.
             dragBlock(BlockView::of(script(2)), mouth(nth(script(0), 3)));
         }},
        {"loop dropped around a stack", [this] {
             tapCategory(Specs::controlCategory);
             BlockView* loop = BlockView::of(specimen("doRepeat"));
             ASSERT_NE(loop, nullptr);
             // Measured from the top block of the stack: with the loop's corner substack1y - 2
             // above it, the line where the mouth begins lies 2 units below the stack's top, near
             // enough to take the stack in.
             const QPointF at = BlockView::of(script(1))->localToGlobal(QPointF(-15, -(loop->substack1y() - 2)));
             dragBlock(loop, at);
         }},
        {"reporter pulled out of its slot", [this] {
             Block* plus = nth(script(0), 2)->args()[0].block;
             ASSERT_NE(plus, nullptr);
             dragBlock(BlockView::of(plus), loose({300, 260}, screen));
         }},
        {"reporter dropped into a slot", [this] {
             // The slot holds the plain number 2, so undo has to bring back a typed value and not
             // just remove the reporter.
             dragFromPalette(Specs::operatorsCategory, "-", slotPoint(nth(script(1), 1), 0));
         }},
        {"stack dropped into the bin", [this] {
             dragBlock(BlockView::of(script(1)), binPoint());
         }},
        {"green-flag hat dropped on the bin", [this] {
             // Unlike the stack before it, the hat survives the bin and is set down elsewhere on
             // the canvas. That still changes the text and must count as one step.
             dragBlock(BlockView::of(script(0)), binPoint());
         }},
        {"value typed into a slot", [this] { typeInto(nth(script(0), 1), 1, "\b\b\b55"); }},
        {"menu choice", [this] { choose(nth(script(0), 1), 0, 2); }},
        {"variable made", [this] { makeVariable("speed"); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        // The first pass opens the screen; later ones reuse it and load the base again, which
        // empties the history left by the row before.
        ASSERT_NE(openBase(), nullptr);
        const QString before = programText();
        // Numbers are compared apart from the text because a drop gives the block a new one: undo
        // has to restore the old number, and redo the one the edit gave.
        const QList<quint32> numbersBefore = numbers();
        EXPECT_FALSE(enabled("undoBtn"));
        e.run();
        const QString after = programText();
        const QList<quint32> numbersAfter = numbers();
        // Stops the test here, since with no change the comparisons after undo would hold without
        // proving anything.
        ASSERT_NE(after, before) << "the edit changed nothing";
        // Typing is a tap, several keys and an end of editing, and making a variable goes through
        // a dialog, yet each has to be recorded as a single step.
        EXPECT_EQ(screen->history()->undoCount(), 1) << "one action, one step";
        EXPECT_TRUE(screen->saveNeeded());
        ASSERT_TRUE(enabled("undoBtn"));
        EXPECT_FALSE(enabled("redoBtn"));

        tapButton("undoBtn");
        EXPECT_EQ(programText(), before);
        EXPECT_EQ(numbers(), numbersBefore);
        EXPECT_FALSE(screen->saveNeeded()) << "back at the text opened";
        EXPECT_FALSE(enabled("undoBtn"));
        ASSERT_TRUE(enabled("redoBtn"));

        tapButton("redoBtn");
        EXPECT_EQ(programText(), after);
        EXPECT_EQ(numbers(), numbersAfter);
        EXPECT_TRUE(screen->saveNeeded());
        // And back once more: redo left everything as the edit did, figures included.
        tapButton("undoBtn");
        EXPECT_EQ(programText(), before);
        EXPECT_EQ(numbers(), numbersBefore);
        tapButton("redoBtn");
        EXPECT_EQ(programText(), after);
        // A notice left by one row is answered so that the next row does not start underneath it.
        if (Notify::getInstance().isShown()) answer(true);
    }
}

TEST_F(UndoTest, AWrongDropIsUndoneByTheButtonAndTheCanvasShowsItAsBefore) {
    ASSERT_NE(openBase(), nullptr);
    // Block and view are kept as pointers through drop and undo. The checks below compare
    // identity, so undo must put the same objects back; rebuilding the program from its text would
    // fail here.
    Block* loner = script(2);
    BlockView* v = BlockView::of(loner);
    const QPointF shownAt = v->localToGlobal(QPointF());
    const quint32 number = loner->ID;
    // Meant for the end of the green-flag script, it landed under the loose stack.
    dragBlock(v, below(script(1)->bottomBlock()));
    // The loose stack had blocks 0 and 1, so place 2 is the one just filled.
    ASSERT_EQ(nth(script(1), 2), loner);
    tapButton("undoBtn");
    EXPECT_EQ(loner->parentBlock(), nullptr);
    EXPECT_EQ(script(2), loner);
    EXPECT_EQ(v->parentNode(), screen->scriptsPanel()->content());
    EXPECT_EQ(v->localToGlobal(QPointF()), shownAt);
    EXPECT_EQ(loner->ID, number);
    EXPECT_EQ(nth(script(1), 2), nullptr);
    // The block dropped again where it belonged takes a new number, as every drop does.
    dragBlock(v, below(script(0)->bottomBlock()));
    EXPECT_EQ(script(0)->bottomBlock(), loner);
    // Undo restored the old number, but it does not hand it out again: the second drop numbers the
    // block higher.
    EXPECT_GT(loner->ID, number);
    EXPECT_FALSE(enabled("redoBtn")) << "a new edit drops what could be redone";
}

TEST_F(UndoTest, StepsGoBackInOrderAndANewEditDropsTheRedoSteps) {
    ASSERT_NE(openBase(), nullptr);
    // texts[0] is the program as opened and texts[k] the program after the k-th edit, so undo
    // walks the list down to 0 and redo walks it up to 3.
    QStringList texts{programText()};
    dragFromPalette(Specs::motionCategory, "stopMove", below(script(0)->bottomBlock()));
    texts << programText();
    dragBlock(BlockView::of(script(1)), binPoint());
    texts << programText();
    // Three backspaces clear the digits of 200 before the 7 goes in.
    typeInto(nth(script(0), 1), 1, "\b\b\b7");
    texts << programText();
    ASSERT_EQ(screen->history()->undoCount(), 3);
    for (int i = 2; i >= 0; --i) {
        tapButton("undoBtn");
        EXPECT_EQ(programText(), texts[i]) << i;
    }
    for (int i = 1; i <= 3; ++i) {
        tapButton("redoBtn");
        EXPECT_EQ(programText(), texts[i]) << i;
    }
    // Two undos from texts[3] lead to texts[1], where the binned stack is on the canvas again and
    // can be dragged. The drag replaces two redo steps, leaving 1 + 1 = 2 to undo, and undoing it
    // gives texts[1].
    tapButton("undoBtn");
    tapButton("undoBtn");
    dragBlock(BlockView::of(script(1)), loose({220, 240}, screen));
    EXPECT_FALSE(enabled("redoBtn"));
    EXPECT_EQ(screen->history()->undoCount(), 2);
    tapButton("undoBtn");
    EXPECT_EQ(programText(), texts[1]);
}

TEST_F(UndoTest, TheUnsavedMarkFollowsTheHistoryToTheStateLastSaved) {
    ASSERT_NE(openBase(), nullptr);
    screen->nameField()->setText("kept");
    // The name is set before the first edit, so the text that gets saved already carries it.
    screen->programObj()->objName = "kept";
    dragFromPalette(Specs::motionCategory, "stopMove", below(script(0)->bottomBlock()));
    tapButton("saveBtn");
    answer(true);
    EXPECT_FALSE(screen->saveNeeded());
    EXPECT_TRUE(enabled("undoBtn")) << "saving keeps the history";
    // The history now runs opened, first drop (saved), second drop. One undo reaches the saved
    // text and clears the mark; one more goes past it and the mark returns.
    dragBlock(BlockView::of(script(2)), below(script(1)->bottomBlock()));
    EXPECT_TRUE(screen->unsavedMark()->isVisible());
    tapButton("undoBtn");
    EXPECT_FALSE(screen->unsavedMark()->isVisible()) << "the text saved";
    tapButton("undoBtn");
    EXPECT_TRUE(screen->unsavedMark()->isVisible()) << "older than the text saved";
    tapButton("backBtn");
    EXPECT_TRUE(messageShown("Your program has not been saved. Do you want to continue this operation?"));
    // Refusing keeps the screen open, so redo can step forward to the saved text.
    answer(false);
    tapButton("redoBtn");
    EXPECT_FALSE(screen->saveNeeded());
    tapButton("backBtn");
    EXPECT_FALSE(messageShown("Your program has not been saved. Do you want to continue this operation?"))
        << "nothing would be lost";
}

TEST_F(UndoTest, NewAndOpenStartAnEmptyHistory) {
    ASSERT_NE(openBase(), nullptr);
    dragFromPalette(Specs::motionCategory, "stopMove", below(script(0)->bottomBlock()));
    ASSERT_TRUE(enabled("undoBtn"));
    // The same text is loaded again, so it is the loading itself, not a difference in the program,
    // that empties the history.
    ASSERT_TRUE(screen->LoadProject(kBase));
    EXPECT_FALSE(enabled("undoBtn"));
    dragFromPalette(Specs::motionCategory, "stopMove", below(script(0)->bottomBlock()));
    // Cleared by hand so that onNewProject has no unsaved edit to deal with.
    screen->clearSaveNeed();
    screen->onNewProject();
    step();
    EXPECT_FALSE(enabled("undoBtn"));
    EXPECT_FALSE(enabled("redoBtn"));
    EXPECT_FALSE(screen->saveNeeded());
}

TEST_F(UndoTest, ABinnedStackComesBackWithItsNumbersAndRunsAgain) {
    ASSERT_NE(openBase(), nullptr);
    QList<quint32> ids;
    script(1)->allBlocksDo([&](Block* b) { ids << b->ID; });
    // The pointer is used again after the bin: binned blocks must stay alive as long as undo can
    // bring them back.
    Block* top = script(1);
    dragBlock(BlockView::of(top), binPoint());
    ASSERT_FALSE(screen->programObj()->scripts.contains(top));
    tapButton("undoBtn");
    ASSERT_EQ(script(1), top);
    QList<quint32> back;
    top->allBlocksDo([&](Block* b) { back << b->ID; });
    EXPECT_EQ(back, ids);
    // Still a real stack: it takes drops like any other.
    dragBlock(BlockView::of(script(2)), below(top->bottomBlock()));
    ASSERT_NE(nth(top, 2), nullptr);
    EXPECT_EQ(nth(top, 2)->op, "movingDirection");
}

TEST_F(UndoTest, KeysUndoAndRedo) {
    throughWindow = true;
    ASSERT_NE(openBase(), nullptr);
    const QString before = programText();
    dragBlock(BlockView::of(script(2)), below(script(1)->bottomBlock()));
    const QString after = programText();
    QGraphicsView* view = app().stage()->view();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(programText(), before);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(programText(), after);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(programText(), after);
    // Under the manual the canvas stays as it is.
    screen->showHelp();
    step();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(programText(), after);
}

TEST_F(UndoTest, CtrlZInTheNameFieldIsTheFieldsOwn) {
    throughWindow = true;
    ASSERT_NE(openBase(), nullptr);
    dragBlock(BlockView::of(script(2)), below(script(1)->bottomBlock()));
    const QString edited = programText();
    app().tap(screen->nameField());
    step();
    ASSERT_TRUE(screen->nameField()->hasFocus());
    // Gives the field something of its own to undo, while the canvas has one step that must stay
    // untouched.
    app().typeKeys("ab");
    QTest::keyClick(app().stage()->view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(programText(), edited);
    EXPECT_TRUE(enabled("undoBtn"));
}

TEST_F(UndoTest, TheHistoryKeepsAHundredSteps) {
    ASSERT_NE(openBase(), nullptr);
    const QString first = programText();
    Block* b = script(2);
    // The x alternates between 200 and 240, so each drag really moves the block and makes a step.
    // Five more than the limit are made, which pushes the five oldest out.
    for (int i = 0; i < EditHistory::kMaxSteps + 5; ++i) dragBlock(BlockView::of(b), loose(QPointF(200 + (i % 2) * 40, 220), screen), 3);
    EXPECT_EQ(screen->history()->undoCount(), EditHistory::kMaxSteps);
    while (enabled("undoBtn")) tapButton("undoBtn");
    // Undoing everything stops at the state after the fifth drag, with the block near 200 and not
    // at its opening place of 330.
    EXPECT_NE(programText(), first) << "the oldest steps are gone";
    EXPECT_TRUE(screen->saveNeeded()) << "and the state opened cannot be reached";
}

}  // namespace
