// Save on the coding screen when the store fails under it, and at the deepest nesting the
// reader takes: the unsaved mark goes only with a success, and what is stored opens again.
#include <QDir>
#include <QSqlDatabase>
#include <functional>
#include <optional>

#include "CodingFixture.h"
#include "StoreFixture.h"
#include "base/Platform.h"
#include "display/stage/Image.h"
#include "text/Translator.h"

namespace {

const QString kUnsaved = "Your program has not been saved. Do you want to continue this operation?";
const QString kTooDeep =
    "This program is nested too deeply to be saved. Move some blocks out of the innermost ones and save again.";

// The project text of a script whose hat carries `loops` forever loops, each in the one before.
QString nestedLoops(int loops) {
    // The innermost loop has null as its body and each pass wraps the text so far in one more
    // loop, so nestedLoops(2) holds ["doForever", [["doForever", null]]]. A count below 1 still
    // gives one loop.
    QString stack = R"(["doForever", null])";
    for (int i = 1; i < loops; ++i) stack = QStringLiteral(R"(["doForever", [%1]])").arg(stack);
    return QStringLiteral(R"({"objName": "deep", "scripts": [[40, 30, [["whenGreenFlag"], %1]]]})").arg(stack);
}

// Closes the store's connection behind its back, as a file system taken away would.
void closeStoreUnderIt() {
    // The false keeps database() from opening the connection it looks up. Copies of a QSqlDatabase
    // share one connection, so closing it here closes it for the store too, which still holds its
    // handle.
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith("projects-")) QSqlDatabase::database(name, false).close();
}

}  // namespace

class CodingSaveTest : public CodingTest {
protected:
    // Sets the program's name as well, since text put in by code doesn't take the focus away from
    // the field.
    void name(const QString& text) {
        screen->nameField()->setText(text);
        screen->programObj()->objName = text;
    }
    void addMove() { dragFromPalette(Specs::motionCategory, "stopMove", below(hat()->bottomBlock())); }
    // True only when the flag and the visible mark agree that there are changes.
    bool marked() const { return screen->saveNeeded() && screen->unsavedMark()->isVisible(); }
    static QString storeFile() { return QDir(Platform::privateStorageDir()).filePath(DataManager::FILE_NAME); }
};

// Each way of failing is tried on a new project and on one already stored, all on the same screen.
// Every round must end saved and with its message answered, because the next one starts with the
// list's add button, which would otherwise ask about unsaved changes.
TEST_F(CodingSaveTest, AFailedSaveKeepsTheUnsavedMarkSoBackStillAsksAndASaveAfterTheMendClearsIt) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    // mkpath makes Model.db itself a directory, so a store path pointing there can't be opened as
    // a database file.
    const QString inTheWay = QDir(Platform::privateStorageDir()).filePath("in-the-way/Model.db");
    ASSERT_TRUE(QDir().mkpath(inTheWay));
    struct Case {
        const char* what;
        std::function<void()> breakStore;  // before the tap on Save
        bool noRoom;                       // no file may grow during the tap
        std::function<void()> mend;
    };
    // The first case has nothing to mend, because its shortage ends with the guard's scope around
    // the tap.
    const Case cases[] = {
        {"no room on the disk", [] {}, true, [] {}},
        {"a folder where the store should be", [&] { DataManager::setStorePath(inTheWay); }, false,
         [] { DataManager::setStorePath({}); }},
        {"the store closed under it", [] { closeStoreUnderIt(); }, false, [] { DataManager::releaseInstance(); }},
    };
    // Counts on across all rounds, giving "project 1" to "project 6", since Save refuses a name
    // already taken.
    int n = 0;
    for (const Case& c : cases) {
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (stored ? ", a stored project" : ", a new project"));
            tapButton("listBtn");
            stepSeconds(0.4);
            app().tap(screen->projectList()->addButton());
            step();
            name(QStringLiteral("project %1").arg(++n));
            addMove();
            if (stored) {
                tapButton("saveBtn");
                ASSERT_TRUE(messageShown("Save successfully."));
                answer(true);
                // The save just made cleared the mark; another block makes the project unsaved
                // again.
                addMove();
            }
            const int id = screen->projectId();
            // Read before the store is broken, to compare with after the mend.
            const QList<ProjectRow> before = DataManager::getInstance().getProjectByModelId(2);
            ASSERT_TRUE(marked());

            c.breakStore();
            {
                // The optional lets only the case that asks for it create the guard, and the
                // closing brace ends the shortage before anything else is checked.
                std::optional<NoRoomForFiles> full;
                if (c.noRoom) full.emplace();
                tapButton("saveBtn");
            }
            // folder() is asked before mend(), which in the second case sets the store path back.
            EXPECT_TRUE(messageShown(Translator::map(DataManager::cannotSaveNotice(), {{"folder", DataManager::folder()}})))
                << Notify::getInstance().messageText().toStdString();
            answer(true);
            EXPECT_TRUE(marked());
            EXPECT_EQ(screen->projectId(), id) << "still the same project";

            tapButton("backBtn");
            EXPECT_TRUE(messageShown(kUnsaved));
            answer(false);
            EXPECT_EQ(app().activeScene(), screen) << "the user stayed";

            c.mend();
            EXPECT_EQ(DataManager::getInstance().getProjectByModelId(2), before) << "nothing was stored";
            tapButton("saveBtn");
            EXPECT_TRUE(messageShown("Save successfully."));
            answer(true);
            EXPECT_FALSE(marked());
            if (stored) EXPECT_EQ(screen->projectId(), id);
            else EXPECT_GT(screen->projectId(), 0);
            EXPECT_EQ(DataManager::getInstance().getProjectByProjectId(screen->projectId())->json, programText());
        }
    }
    EXPECT_FALSE(Notify::getInstance().isShown()) << Notify::getInstance().messageText().toStdString();
    tapButton("backBtn");
    EXPECT_FALSE(messageShown(kUnsaved)) << "saved: Back asks nothing";
    stepSeconds(1);
    EXPECT_STREQ(app().activeScene()->metaObject()->className(), "FunMenu");
}

TEST_F(CodingSaveTest, TheDeepestProgramTheReaderTakesSavesAndOpensAgainAndOneLoopMoreIsNotSaved) {
    // Each loop is two levels of the text: its entry and its body's list.
    const int deepest = (JsonUtil::kMaxDepth - 3) / 2;
    // One loop makes five levels: the object, the scripts list, the script, its block list and the
    // loop's entry. Each further loop adds two, so n loops make 2n + 3. With a limit of 100, 48
    // loops make 99 levels and fit, while 49 make 101.
    ASSERT_TRUE(JsonUtil::parse(nestedLoops(deepest)).ok());
    ASSERT_TRUE(JsonUtil::parse(nestedLoops(deepest + 1)).tooDeep);

    ASSERT_NE(open(Globals::tarvik), nullptr);
    ASSERT_TRUE(screen->LoadProject(nestedLoops(deepest)));
    name("deep");
    screen->setSaveNeeded();
    tapButton("saveBtn");
    EXPECT_TRUE(messageShown("Save successfully."));
    answer(true);
    const int id = screen->projectId();
    ASSERT_GT(id, 0);
    const QString stored = DataManager::getInstance().getProjectByProjectId(id)->json;
    EXPECT_EQ(stored, programText());
    ASSERT_TRUE(screen->LoadProject(stored)) << "what was saved opens again";

    // One loop more inside the innermost, as a drop there would put it.
    Block* innermost = hat()->nextBlock();
    while (innermost->subStack1()) innermost = innermost->subStack1();
    // Inserting into the block tree bypasses the reader, so the canvas can hold a program that
    // LoadProject would refuse. It also bypasses the drop, hence the mark set by hand next.
    innermost->insertBlockSub1(new Block(*Specs::specForOp(Specs::commands_Tarvik(), "doForever")));
    screen->setSaveNeeded();
    tapButton("saveBtn");
    EXPECT_TRUE(messageShown(kTooDeep));
    EXPECT_TRUE(Notify::getInstance().isWarning());
    answer(true);
    EXPECT_TRUE(marked());
    // The refused save must neither overwrite the row nor add a second one.
    EXPECT_EQ(DataManager::getInstance().getProjectByProjectId(id)->json, stored) << "the saved program is kept";
    EXPECT_EQ(DataManager::getInstance().getProjectByModelId(2).size(), 1);
}
