// The coding screen on the started app, driven by touches: programs dragged together from the
// palette run against the virtual robots through the real link controller, Stop and Back send
// the model's stop text, and a saved project comes back unchanged from the project list.
#include "CodingFixture.h"

#include "program/DemoProjects.h"
#include "protocol/PrimObjectFactor.h"
#include "link/robots/World.h"

namespace {

class CodingScreenTest : public CodingTest {
protected:
    QString stopText() const { return PrimObjectFactor::forModel(Globals::currentDevive)->stopCommand(); }
    QString startText() const { return PrimObjectFactor::forModel(Globals::currentDevive)->runStartCommand(); }

    // when flag clicked: if obstacle ahead then move forward at 200 else stop moving
    Block* buildTarvikProgram() {
        dragFromPalette(Specs::controlCategory, "doIfElse", below(hat()));
        Block* choice = hat()->nextBlock();
        if (!choice) return nullptr;
        dragFromPalette(Specs::motionCategory, "movingDirection", mouth(choice, 1));
        dragFromPalette(Specs::motionCategory, "stopMove", mouth(choice, 2));
        dragFromPalette(5, "ObstaclesFind", slotPoint(choice, 0));
        return choice;
    }
    void placeRobot(World::Pose pose) { robot()->state().place(pose.x, pose.y, pose.heading, FrameClock::shared().now()); }
    void saveAs(const QString& name) {
        screen->nameField()->setFocus();
        screen->nameField()->typeText(name);
        tapButton("saveBtn");
    }
};

// The same journey by touches on the shown window, with a second finger meanwhile too.
class CodingScreenPointerTest : public CodingScreenTest, public testing::WithParamInterface<Pointer> {};

TEST_P(CodingScreenPointerTest, ATarvikProgramDraggedTogetherRunsAgainstTheRobotAndComesBackFromTheList) {
    pointer = GetParam();
    ASSERT_NE(open(Globals::tarvik), nullptr);
    EXPECT_FALSE(Notify::getInstance().isShown());  // connected: no question
    EXPECT_EQ(screen->projectId(), -1);
    EXPECT_EQ(screen->modelId(), 2);
    Block* choice = buildTarvikProgram();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->op, "doIfElse");
    ASSERT_NE(choice->subStack1(), nullptr);
    EXPECT_EQ(choice->subStack1()->op, "movingDirection");
    ASSERT_NE(choice->subStack2(), nullptr);
    EXPECT_EQ(choice->subStack2()->op, "stopMove");
    ASSERT_TRUE(choice->args()[0].block);
    EXPECT_EQ(choice->args()[0].block->op, "ObstaclesFind");
    EXPECT_FALSE(screen->blocksPanel()->isVisible());  // the drag put the palette away
    EXPECT_TRUE(screen->saveNeeded());
    EXPECT_EQ(screen->programObj()->scripts.size(), 1);
    QList<quint32> ids;
    screen->programObj()->allBlocksDo([&](Block* b) { ids << b->ID; });
    EXPECT_EQ(ids, (QList<quint32>{1, 2, 5, 3, 4}));  // the hat, then each block as it was dropped

    // the robot's sensor decides the branch; the branch's command is what arrives next
    const struct {
        World::Pose pose;
        const char* expected;  // the N of the command that follows the question
    } cases[] = {{World::Pose{0, 85, 90}, "\"N\":40"}, {World::startPose(), "\"N\":1,"}};
    for (const auto& c : cases) {
        placeRobot(c.pose);
        robot()->clearLog();
        tapButton("playBtn");
        EXPECT_FALSE(screen->button("playBtn")->enabled());
        for (int i = 0; i < 300 && screen->interp()->threadCount() + (i < 3) > 0; ++i) step();
        step();
        EXPECT_EQ(screen->interp()->threadCount(), 0);
        EXPECT_TRUE(screen->button("playBtn")->enabled());
        const QStringList got = robot()->received();
        ASSERT_EQ(got.size(), 3) << got.join('|').toStdString();
        EXPECT_EQ(got[0], startText());
        EXPECT_TRUE(got[1].contains("\"N\":21")) << got[1].toStdString();
        EXPECT_TRUE(got[2].contains(c.expected)) << got[2].toStdString();
        EXPECT_TRUE(got[1].contains("\"H\":5")) << got[1].toStdString();  // the sensor block's number
    }
    writes.clear();
    tapButton("stopBtn");
    EXPECT_EQ(writes, QStringList{stopText()});

    // save, leave, come back, open it from the list: the same program
    saveAs("My car's [run]");  // the field drops the characters it refuses
    EXPECT_EQ(screen->nameField()->text(), "My cars run");
    EXPECT_TRUE(messageShown("Save successfully."));
    answer(true);
    EXPECT_FALSE(screen->saveNeeded());
    const int id = screen->projectId();
    EXPECT_GT(id, 0);
    const QString saved = programText();
    tapButton("backBtn");
    stepSeconds(0.6);
    EXPECT_STREQ(app().activeScene()->metaObject()->className(), "FunMenu");
    if (Notify::getInstance().isShown()) answer(true);  // the function menu's Tarvik tip

    ASSERT_NE(open(Globals::tarvik), nullptr);
    EXPECT_EQ(screen->programObj()->scripts.size(), 1);
    EXPECT_EQ(hat()->nextBlock(), nullptr);  // a fresh screen starts empty
    tapButton("listBtn");
    stepSeconds(0.4);
    EXPECT_TRUE(screen->projectListShown());
    ProjectListPanel* list = screen->projectList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(list->entry(0).demo);  // the demonstration first, without a delete button
    EXPECT_EQ(list->entry(0).name, "obstacle avoidance");
    EXPECT_EQ(list->deleteButton(0), nullptr);
    EXPECT_EQ(list->entry(1).name, "My cars run");
    app().tap(list->entryNode(1));
    step();
    EXPECT_FALSE(screen->projectListShown());
    EXPECT_EQ(screen->projectId(), id);
    EXPECT_EQ(programText(), saved);
    EXPECT_EQ(screen->nameField()->text(), "My cars run");
    EXPECT_FALSE(screen->saveNeeded());

    // delete it: asked first, then gone from the list and the store; the canvas keeps it
    tapButton("listBtn");
    stepSeconds(0.4);
    app().tap(screen->projectList()->deleteButton(1));
    step();
    EXPECT_TRUE(messageShown("Are you sure to delete this project?"));
    EXPECT_FALSE(Notify::getInstance().isWarning());  // a question in the normal look
    answer(true);
    EXPECT_EQ(screen->projectList()->count(), 1);
    EXPECT_TRUE(DataManager::getInstance().getProjectByModelId(2).isEmpty());
    EXPECT_EQ(programText(), saved);
}

INSTANTIATE_TEST_SUITE_P(Pointers, CodingScreenPointerTest,
                         testing::Values(Pointer::Direct, Pointer::Touch, Pointer::SecondFinger), pointerName);

struct ModelProgram {
    QString model;
    const char* op;
    const char* expected;  // in the move's message
};

void PrintTo(const ModelProgram& p, std::ostream* os) { *os << p.model.toStdString(); }

class ModelProgramTest : public CodingScreenTest, public ::testing::WithParamInterface<ModelProgram> {};

TEST_P(ModelProgramTest, AProgramRunsAndStopsWithTheModelsOwnTextsAndBackAsksWhenUnsaved) {
    const ModelProgram& c = GetParam();
    ASSERT_NE(open(c.model), nullptr);
    dragFromPalette(Specs::motionCategory, c.op, below(hat()));
    ASSERT_NE(hat()->nextBlock(), nullptr);
    robot()->clearLog();
    tapButton("playBtn");
    for (int i = 0; i < 300 && (screen->interp()->threadCount() > 0 || i < 3); ++i) step();
    const QStringList got = robot()->received();
    ASSERT_GE(got.size(), 2) << got.join('|').toStdString();
    EXPECT_EQ(got[0], startText());
    EXPECT_TRUE(got[1].contains(c.expected)) << got[1].toStdString();
    writes.clear();
    tapButton("stopBtn");
    EXPECT_EQ(writes, QStringList{stopText()});
    // leaving with unsaved changes asks; Cancel stays, only OK leaves
    tapButton("backBtn");
    EXPECT_TRUE(messageShown("Your program has not been saved. Do you want to continue this operation?"));
    answer(false);
    stepSeconds(0.6);
    EXPECT_EQ(app().activeScene(), screen);
    tapButton("backBtn");
    answer(true);
    stepSeconds(0.6);
    EXPECT_STREQ(app().activeScene()->metaObject()->className(), "FunMenu");
}

INSTANTIATE_TEST_SUITE_P(Models, ModelProgramTest,
                         ::testing::Values(ModelProgram{Globals::pimlo, "movingDirection", "{TURN["},
                                           ModelProgram{Globals::Quillet, "move", "\"N\":"}),
                         [](const auto& p) { return p.param.model.toStdString(); });

}  // namespace
