// The coding screen's flows around the program: Save and its refusals, New and Open behind the
// unsaved-changes question, the link going down, Back while a program runs, the name field,
// the new-variable dialog, the demonstrations of each model, help and the palette.
#include "CodingFixture.h"
#include "FrameGuard.h"

#include "display/blocks/BlockManual.h"
#include "program/Variable.h"
#include "display/stage/Image.h"
#include "program/DemoProjects.h"
#include "display/ui/PopUpManager.h"
#include "screens/coding/VarNameDialog.h"
#include "protocol/PrimObjectFactor.h"
#include "screens/world/WorldOverlay.h"

namespace {

class CodingFlowsTest : public CodingTest {
protected:
    void name(const QString& text) {
        screen->nameField()->setText(text);
        screen->programObj()->objName = text;  // as the field's loss of focus does
    }
    void openList() {
        if (!screen->projectListShown()) tapButton("listBtn");
        stepSeconds(0.4);
    }
    void openEntryNamed(const QString& entryName) {
        openList();
        for (int i = 0; i < screen->projectList()->count(); ++i)
            if (screen->projectList()->entry(i).name == entryName) {
                app().tap(screen->projectList()->entryNode(i));
                step();
                return;
            }
        ADD_FAILURE() << "no entry " << entryName.toStdString();
    }
    void addMove() { dragFromPalette(Specs::motionCategory, "stopMove", below(hat()->bottomBlock())); }
};

TEST_F(CodingFlowsTest, SaveRefusesUnnamedProgramsDemonstrationsAndTakenNamesAndOverwritesItsOwn) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    tapButton("saveBtn");
    EXPECT_TRUE(messageShown("Please name the project."));
    EXPECT_TRUE(Notify::getInstance().isWarning());
    answer(true);
    name("unnamed");
    tapButton("saveBtn");
    EXPECT_TRUE(messageShown("Please name the project."));
    answer(true);

    name("first");
    addMove();
    tapButton("saveBtn");
    EXPECT_TRUE(messageShown("Save successfully."));
    answer(true);
    const int first = screen->projectId();
    // saving again replaces the text and keeps the number
    addMove();
    tapButton("saveBtn");
    answer(true);
    EXPECT_EQ(screen->projectId(), first);
    auto rows = DataManager::getInstance().getProjectByModelId(2);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].json, programText());

    // a second project cannot take that name; "First" is another name
    tapButton("listBtn");
    stepSeconds(0.4);
    app().tap(screen->projectList()->addButton());
    step();
    name("first");
    tapButton("saveBtn");
    EXPECT_TRUE(messageShown("Project name already exists."));
    answer(true);
    EXPECT_EQ(screen->projectId(), -1);
    name("First");
    tapButton("saveBtn");
    answer(true);
    EXPECT_EQ(DataManager::getInstance().getProjectByModelId(2).size(), 2);

    // a demonstration is never saved, also after edits and a new name
    openEntryNamed("obstacle avoidance");
    EXPECT_EQ(screen->projectId(), -2);
    addMove();
    name("mine now");
    tapButton("saveBtn");
    EXPECT_TRUE(messageShown("The demonstration project cannot be modified."));
    answer(true);
    EXPECT_EQ(DataManager::getInstance().getProjectByModelId(2).size(), 2);
}

TEST_F(CodingFlowsTest, NewAndOpenAskBeforeDroppingChangesAndOnlyOkGoesOn) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    // looking at the palette changes nothing: no question
    tapCategory(Specs::motionCategory);
    EXPECT_EQ(screen->blockType()->selectedCategory(), Specs::motionCategory);
    app().tap(screen->scriptsPanel()->localToGlobal(QPointF(520, 250)));  // beside the palette
    step();
    EXPECT_FALSE(screen->blocksPanel()->isVisible());  // a tap on the canvas put it away
    EXPECT_EQ(screen->blockType()->selectedCategory(), 0) << "no category stays marked";
    tapCategory(Specs::motionCategory);
    EXPECT_TRUE(screen->blocksPanel()->isVisible()) << "the same category opens it again";
    EXPECT_EQ(screen->blockType()->selectedCategory(), Specs::motionCategory);
    app().tap(screen->scriptsPanel()->localToGlobal(QPointF(520, 250)));
    step();
    openList();
    app().tap(screen->projectList()->addButton());
    step();
    EXPECT_FALSE(Notify::getInstance().isShown());
    EXPECT_FALSE(screen->projectListShown());

    screen->blocksPanel()->setProgram(screen->programObj());
    screen->programObj()->addVariable("kept", 0);
    addMove();
    EXPECT_TRUE(screen->saveNeeded());
    EXPECT_TRUE(screen->unsavedMark()->isVisible());
    const QString edited = programText();
    for (bool ok : {false, true}) {
        openList();
        app().tap(screen->projectList()->addButton());
        step();
        EXPECT_TRUE(messageShown("Your program has not been saved. Do you want to continue this operation?"));
        EXPECT_TRUE(Notify::getInstance().isWarning());
        answer(ok);
        if (!ok) {
            EXPECT_EQ(programText(), edited);
        }
    }
    ASSERT_EQ(screen->programObj()->scripts.size(), 1);
    EXPECT_EQ(hat()->op, "whenGreenFlag");
    EXPECT_EQ(hat()->nextBlock(), nullptr);
    EXPECT_EQ(QPointF(hat()->x, hat()->y), QPointF(40, 30));
    EXPECT_EQ(screen->projectId(), -1);
    EXPECT_TRUE(screen->nameField()->text().isEmpty());
    EXPECT_NE(screen->programObj()->lookupVar("kept"), nullptr);  // a new program keeps the variables
    EXPECT_FALSE(screen->saveNeeded());

    // opening an entry asks the same question
    addMove();
    openEntryNamed("obstacle avoidance");
    EXPECT_TRUE(messageShown("Your program has not been saved. Do you want to continue this operation?"));
    answer(false);
    EXPECT_EQ(screen->projectId(), -1);
    openEntryNamed("obstacle avoidance");
    answer(true);
    EXPECT_EQ(screen->projectId(), -2);
    EXPECT_EQ(screen->nameField()->text(), "obstacle avoidance");
}

TEST_F(CodingFlowsTest, WithTheLinkDownNothingRunsAndLosingItStopsEverything) {
    ASSERT_NE(open(Globals::tarvik, false), nullptr);
    EXPECT_TRUE(messageShown("Connect your device now?"));
    answer(false);
    dragFromPalette(Specs::controlCategory, "doForever", below(hat()));
    dragFromPalette(Specs::motionCategory, "movingDirection", mouth(hat()->nextBlock()));
    writes.clear();
    tapButton("playBtn");
    EXPECT_TRUE(messageShown("Connect your device now?"));
    answer(false);
    runFrames(5);
    EXPECT_EQ(screen->interp()->threadCount(), 0);
    EXPECT_TRUE(writes.isEmpty());

    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    tapButton("playBtn");
    stepSeconds(0.5);
    EXPECT_EQ(screen->interp()->threadCount(), 1);
    EXPECT_FALSE(screen->button("playBtn")->enabled());
    robot()->setPowered(false);
    step();
    step();
    EXPECT_EQ(screen->interp()->threadCount(), 0);
    EXPECT_TRUE(screen->button("playBtn")->enabled());
    bool lit = false;
    screen->programObj()->allBlocksDo([&](Block* b) { lit = lit || b->runFeedback(); });
    EXPECT_FALSE(lit);
}

// Frames are stepped only from Play until the run is over, so a still coding screen, with a robot
// or without, lets the app sleep.
TEST_F(CodingFlowsTest, FramesAreSteppedOnlyFromPlayUntilTheRunIsOver) {
    const FrameClock& clock = FrameClock::shared();
    ASSERT_NE(open(Globals::tarvik, false), nullptr);
    answer(false);
    dragFromPalette(Specs::controlCategory, "wait:elapsed:from:", below(hat()));
    stepSeconds(0.5);
    EXPECT_FALSE(clock.wantsEveryFrame()) << "no robot";
    tapButton("playBtn");
    answer(false);
    stepSeconds(0.5);
    EXPECT_FALSE(clock.wantsEveryFrame()) << "Play without a robot runs nothing";

    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    stepSeconds(0.5);
    EXPECT_FALSE(clock.wantsEveryFrame()) << "with a robot";

    // A script that ends by itself (a wait of one second) is stepped to its end, then no more.
    tapButton("playBtn");
    stepSeconds(0.5);
    EXPECT_EQ(screen->interp()->threadCount(), 1);
    EXPECT_TRUE(clock.wantsEveryFrame());
    stepSeconds(0.6);
    EXPECT_EQ(screen->interp()->threadCount(), 0);
    EXPECT_TRUE(screen->button("playBtn")->enabled());
    EXPECT_FALSE(clock.wantsEveryFrame());

    // A loop that never ends is stepped until Stop, or until the link goes.
    dragFromPalette(Specs::controlCategory, "doForever", below(hat()->bottomBlock()));
    for (bool byStop : {true, false}) {
        SCOPED_TRACE(byStop ? "Stop" : "the link goes");
        tapButton("playBtn");
        stepSeconds(1.5);
        ASSERT_EQ(screen->interp()->threadCount(), 1);
        EXPECT_TRUE(clock.wantsEveryFrame());
        if (byStop) tapButton("stopBtn");
        else robot()->setPowered(false);
        stepSeconds(0.5);
        EXPECT_EQ(screen->interp()->threadCount(), 0);
        EXPECT_FALSE(clock.wantsEveryFrame());
    }
}

TEST_F(CodingFlowsTest, BackWhileAProgramRunsStopsItAndSendsTheStopText) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    dragFromPalette(Specs::controlCategory, "doForever", below(hat()));
    dragFromPalette(Specs::motionCategory, "movingDirection", mouth(hat()->nextBlock()));
    name("loop");
    tapButton("saveBtn");
    answer(true);
    tapButton("playBtn");
    stepSeconds(0.5);
    ASSERT_EQ(screen->interp()->threadCount(), 1);
    writes.clear();
    tapButton("backBtn");
    EXPECT_EQ(screen->interp()->threadCount(), 0);
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.first(), PrimObjectFactor::forModel(Globals::tarvik)->stopCommand());
    stepSeconds(1);
    EXPECT_STREQ(app().activeScene()->metaObject()->className(), "FunMenu");
    // at most the rest of a text being written, then the stop text; then the robot hears
    // nothing more
    ASSERT_FALSE(robot()->received().isEmpty());
    EXPECT_EQ(robot()->received().last(), PrimObjectFactor::forModel(Globals::tarvik)->stopCommand());
    robot()->clearLog();
    stepSeconds(1);
    EXPECT_TRUE(robot()->received().isEmpty());
}

TEST_F(CodingFlowsTest, ACallWithoutEndIsStoppedAndTheScreenSaysWhy) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    ASSERT_TRUE(screen->LoadProject(R"({"objName": "again", "scripts": [
        [40, 30, [["procDef", "again", [], [], false], ["call", "again"]]],
        [40, 200, [["whenGreenFlag"], ["call", "again"]]]]})"));
    // The frame's budget never runs out here, so the calls go on until the limit within one
    // frame, however fast the machine.
    screen->interp()->setBudgetClock([] { return qint32(0); });
    tapButton("playBtn");
    for (int i = 0; i < 5 && !Notify::getInstance().isShown(); ++i) step();
    EXPECT_TRUE(messageShown("A script was stopped: a block you defined called itself too many times without finishing."));
    EXPECT_TRUE(Notify::getInstance().isWarning());
    EXPECT_EQ(screen->interp()->threadCount(), 0);
    EXPECT_TRUE(screen->button("playBtn")->enabled());
    answer(true);
}

TEST_F(CodingFlowsTest, ABlockThatRunsCanBeDraggedIntoTheBinWhileTheProgramGoesOn) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    dragFromPalette(Specs::controlCategory, "doForever", below(hat()));
    Block* loop = hat()->nextBlock();
    ASSERT_NE(loop, nullptr);
    dragFromPalette(Specs::motionCategory, "movingDirection", mouth(loop));
    dragFromPalette(Specs::motionCategory, "stopMove", below(loop->subStack1()));
    tapButton("playBtn");
    stepSeconds(0.5);
    ASSERT_EQ(screen->interp()->threadCount(), 1);
    // the thread is somewhere in the loop's mouth; take the whole mouth away
    dragBlock(BlockView::of(loop->subStack1()), AppDriver::centreOf(screen->deleArea()));
    EXPECT_EQ(loop->subStack1(), nullptr);
    stepSeconds(1);  // the thread goes on with what it holds, and then with the empty loop
    EXPECT_EQ(screen->interp()->threadCount(), 1);
    tapButton("stopBtn");
    step(3);  // with no thread left the stack is released
    EXPECT_EQ(screen->interp()->threadCount(), 0);
    int blocks = 0;
    screen->programObj()->allBlocksDo([&](Block*) { ++blocks; });
    EXPECT_EQ(blocks, 2);
}

TEST_F(CodingFlowsTest, TheNameFieldRefusesSevenCharactersAndNamesTheProgramWhenLeft) {
    throughWindow = true;
    ASSERT_NE(open(Globals::tarvik), nullptr);
    TextInput* field = screen->nameField();
    app().tap(field);
    step();
    app().typeKeys(QString::fromUtf8("a'b\u201Cc[d]e`f~g\u00B7h \u201Di"));
    EXPECT_EQ(field->text(), QString::fromUtf8("abcdefgh \u201Di"));  // the right quotation mark is allowed
    EXPECT_EQ(screen->programObj()->objName, "unnamed");
    EXPECT_TRUE(field->hasFocus());
    app().tap(screen->scriptsPanel()->localToGlobal(QPointF(520, 250)));  // focus leaves the field
    step();
    EXPECT_EQ(screen->programObj()->objName, field->text());
    EXPECT_FALSE(screen->saveNeeded());
}

TEST_F(CodingFlowsTest, TheVariableDialogTrimsRefusesEmptyNamesAndThePaletteRefusesTakenOnes) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    tapCategory(Specs::dataCategory);
    ASSERT_NE(screen->blocksPanel()->makeVarButton(), nullptr);
    // The canvas's far corner, away from the dialog: dimmed while the dialog is up, as behind
    // the message box.
    const QPoint corner(app().grab().width() - 8, app().grab().height() - 8);
    const QColor before = app().grab().pixelColor(corner);
    app().tap(screen->blocksPanel()->makeVarButton());
    step();
    VarNameDialog* dialog = screen->varNameDialog();
    ASSERT_NE(dialog, nullptr);
    const QColor dimmed = app().grab().pixelColor(corner);
    EXPECT_NEAR(dimmed.red(), before.red() * (1 - PopUpManager::kCoverAlpha), 2);
    EXPECT_NEAR(dimmed.green(), before.green() * (1 - PopUpManager::kCoverAlpha), 2);
    EXPECT_NEAR(dimmed.blue(), before.blue() * (1 - PopUpManager::kCoverAlpha), 2);
    dialog->input()->setText("   ");
    app().tap(dialog->okButton());
    step();
    EXPECT_NE(screen->varNameDialog(), nullptr);  // nothing left: it stays
    dialog->input()->setText("  speed ");
    app().tap(dialog->okButton());
    stepSeconds(0.1);
    EXPECT_EQ(screen->varNameDialog(), nullptr);
    ASSERT_NE(screen->programObj()->lookupVar("speed"), nullptr);
    EXPECT_TRUE(screen->saveNeeded());
    ASSERT_FALSE(screen->blocksPanel()->shownBlocks().isEmpty());
    EXPECT_EQ(screen->blocksPanel()->shownBlocks().first()->spec, "speed");

    screen->ShowNameVar();
    screen->varNameDialog()->input()->setText("speed");
    app().tap(screen->varNameDialog()->okButton());
    step();
    EXPECT_TRUE(messageShown("The variable is already exist."));
    EXPECT_TRUE(Notify::getInstance().isWarning());
    EXPECT_EQ(screen->programObj()->variables().size(), 1u);

    // Cancel only closes
    answer(true);
    screen->ShowNameVar();
    screen->varNameDialog()->input()->setText("other");
    app().tap(screen->varNameDialog()->cancelButton());
    stepSeconds(0.1);
    EXPECT_EQ(screen->varNameDialog(), nullptr);
    EXPECT_EQ(screen->programObj()->lookupVar("other"), nullptr);
}

class DemoTest : public CodingFlowsTest, public ::testing::WithParamInterface<QString> {};

TEST_P(DemoTest, TheDemonstrationOpensInTheModelsOwnBlocksAndRuns) {
    const QString model = GetParam();
    ASSERT_NE(open(model), nullptr);
    ASSERT_EQ(screen->demoList().size(), 1);
    openEntryNamed("obstacle avoidance");
    EXPECT_EQ(screen->projectId(), -2);
    int blocks = 0;
    screen->programObj()->allBlocksDo([&](Block* b) {
        ++blocks;
        EXPECT_TRUE(b->op == Specs::GET_VAR || Specs::specForOp(Specs::commandsFor(model), b->op)) << b->op.toStdString();
    });
    EXPECT_GT(blocks, 6);
    EXPECT_EQ(screen->programObj()->variables().size(), model == Globals::tarvik ? 2u : 0u);
    // the text is the writer's own layout: written again it is the same
    EXPECT_EQ(programText(), screen->demoList()[0].json);
    robot()->clearLog();
    tapButton("playBtn");
    stepSeconds(1);
    EXPECT_EQ(screen->interp()->threadCount(), 1);
    EXPECT_GE(robot()->received().size(), 3);
    tapButton("stopBtn");
    EXPECT_EQ(screen->interp()->threadCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, DemoTest, ::testing::Values(Globals::tarvik, Globals::pimlo, Globals::Quillet),
                         [](const auto& p) { return p.param.toStdString(); });

TEST_F(CodingFlowsTest, AnEmptyForeverLoopStillEndsEveryFrame) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    // The screen's 12 ms are real ones, some hundred thousand passes of this loop: a frame that
    // never ends is stopped at a bound far above that.
    Interpreter* in = screen->interp();
    in->setClock(FrameGuard::bound(in->clock(), 50'000'000));
    dragFromPalette(Specs::controlCategory, "doForever", below(hat()));
    tapButton("playBtn");
    runFrames(5);  // each frame's stepping ends within its budget
    EXPECT_EQ(screen->interp()->threadCount(), 1);
    tapButton("stopBtn");
}

TEST_F(CodingFlowsTest, AStoredTextThatCannotBeReadIsRefusedWithAMessageAndLeavesTheCanvasAsItWas) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    DataManager::getInstance().addProject(ProjectRow{-1, 2, "{\"objName\": \"broken\", \"scripts\": [[40", "broken"},
                                          "broken");
    if (Notify::getInstance().isShown()) answer(true);
    addMove();
    name("kept");
    tapButton("saveBtn");
    answer(true);
    const QString before = programText();
    const int id = screen->projectId();
    openEntryNamed(QString());  // the broken text has no readable name
    EXPECT_TRUE(messageShown("This project cannot be opened: its text is damaged."));
    answer(true);
    EXPECT_EQ(programText(), before);
    EXPECT_EQ(screen->projectId(), id);
    EXPECT_EQ(DataManager::getInstance().getProjectByModelId(2).size(), 2);  // the stored row stays
}

TEST_F(CodingFlowsTest, HelpOpensTheManualOverTheScreenAndItsBackClosesIt) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    tapButton("helpBtn");
    ASSERT_NE(screen->manual(), nullptr);
    EXPECT_EQ(screen->manual()->shownCategory(), Specs::motionCategory);
    app().tap(screen->manual()->backButton());
    stepSeconds(0.1);
    EXPECT_EQ(screen->manual(), nullptr);
}

// With a robot connected the corner button that opens the window on the robot shows; a tap
// meant for Play or Stop must never land on it.
TEST_F(CodingFlowsTest, PlayAndStopKeepClearOfTheCornerButton) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    WorldOverlay* overlay = WorldOverlay::of(app().stage());
    ASSERT_NE(overlay, nullptr);
    Button* corner = overlay->openButton();
    ASSERT_TRUE(corner && corner->isVisible());
    const QRectF cornerArea = corner->sceneBoundingRect();
    for (const char* name : {"playBtn", "stopBtn"}) {
        Button* b = screen->button(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->sceneBoundingRect().intersects(cornerArea)) << name;
    }
}

}  // namespace
