// The project store's operations against a store file of each test's own.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "StoreFixture.h"

namespace {
// Runs the project store's calls against a real SQLite file and compares three things: the rows
// that come back, the return values, and the notices meant for the user. told() hands over the
// notices gathered since it was last called, so its place between two store calls decides which
// call a notice is charged to. restart() reopens the store on the same file, so what is read
// afterwards came from disk. RawDb looks at that file over a connection of its own, and
// NoRoomForFiles makes writing fail for as long as the object lives.
const Told kSaved{"Save successfully.", false};
}

TEST_F(StoreTest, AFreshStoreHasBothTablesInWalModeAndARestartKeepsEveryProject) {
    // The fixture only picks a path; the file appears with the first use of the store below.
    EXPECT_FALSE(QFile::exists(path()));
    const int a = store().addProject(project(2, "{\"a\":1}"), "first");
    const int b = store().addProject(project(2, "{\"b\":2}"), "second");
    const int c = store().addProject(project(1, "{\"c\":3}"), "third");
    // Numbers are counted over the whole store, not per model: the third project belongs to model
    // 1 and still gets 3.
    EXPECT_EQ(QList<int>({a, b, c}), QList<int>({1, 2, 3}));
    restart();

    {
        // The raw connection ends with this block, before the store is used again.
        RawDb raw(path());
        // The name filter leaves out SQLite's own tables, such as the sqlite_sequence that
        // AUTOINCREMENT brings along.
        EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                             "ORDER BY name"),
                  QStringList({"model", "project"}));
        // WAL is the one journal mode SQLite records in the database file, so a second connection
        // can see what the store chose.
        EXPECT_EQ(raw.column("PRAGMA journal_mode"), QStringList({"wal"}));
    }
    EXPECT_EQ(store().getProjectByModelId(2),
              QList<ProjectRow>({{1, 2, "{\"a\":1}", "first"}, {2, 2, "{\"b\":2}", "second"}}));
    EXPECT_EQ(store().getProjectByModelId(1), QList<ProjectRow>({{3, 1, "{\"c\":3}", "third"}}));
    // The count goes on after the restart: 4 follows the three stored rows, although model 3 had
    // no project before.
    EXPECT_EQ(store().addProject(project(3, "{}"), "fourth"), 4);
}

TEST_F(StoreTest, ANewProjectGetsItsNumberAndIsListedForItsModelOnly) {
    const int id = store().addProject(project(2, "{\"objName\":\"Car\"}"), "Car");
    ASSERT_GT(id, 0);
    // This also empties the list of notices, so the loop below starts from nothing.
    EXPECT_EQ(told(), QList<Told>({kSaved}));
    const ProjectRow row{id, 2, "{\"objName\":\"Car\"}", "Car"};
    // The reads are kept as functions so that the notices can be checked after each one, and a
    // read that tells the user something is caught on its own.
    const std::function<void()> reads[] = {
        [&] { EXPECT_EQ(store().getProjectByModelId(2), QList<ProjectRow>({row})); },
        [&] { EXPECT_TRUE(store().getProjectByModelId(1).isEmpty()); },
        [&] { EXPECT_TRUE(store().getProjectByModelId(3).isEmpty()); },
        [&] { EXPECT_EQ(store().getProjectByProjectId(id), row); },
        [&] { EXPECT_TRUE(store().haveProject(id)); },
        [&] { EXPECT_FALSE(store().haveProject(id + 1)); },
        [&] { EXPECT_FALSE(store().getProjectByProjectId(id + 1).has_value()); },
    };
    for (const auto& read : reads) {
        read();
        EXPECT_TRUE(told().isEmpty()) << "only saving tells the user";
    }
}

// The name is a column of its own, written when the project is added. An update replaces the JSON
// alone, so the row ends with "Plane" inside its text and "Car" as its name.
TEST_F(StoreTest, SavingAgainReplacesTheTextButKeepsTheNumberAndTheFirstName) {
    const int id = store().addProject(project(2, "{\"objName\":\"Car\"}"), "Car");
    EXPECT_TRUE(store().updateProject(project(2, "{\"objName\":\"Plane\"}"), id));
    EXPECT_EQ(told(), QList<Told>({kSaved}));
    EXPECT_EQ(store().getProjectByModelId(2), QList<ProjectRow>({{id, 2, "{\"objName\":\"Plane\"}", "Car"}}));
}

TEST_F(StoreTest, SavingAProjectThatIsGoneFailsAndSaysSo) {
    const int id = store().addProject(project(2, "{}"), "Car");
    ASSERT_TRUE(store().deleteProject(id));
    // An SQL UPDATE that matches no row is not an error in itself, so the store has to report
    // failure for a missing row, and it must not insert one instead.
    EXPECT_FALSE(store().updateProject(project(2, "{\"lost\":true}"), id));
    // The wording is exact: a failed update says "Fail to save!", while an add refused for its
    // text says "fail to save!" with a small f.
    EXPECT_EQ(told(), QList<Told>({{"Fail to save!", true}}));
    EXPECT_TRUE(store().getProjectByModelId(2).isEmpty()) << "no row appears";
}

// haveProjectName compares with the name column, within one model, and passes over the row
// numbered projId. After the update below, "Car" is therefore still taken and "Plane" is free,
// although the project's text now says "Plane".
TEST_F(StoreTest, ANameIsTakenOnlyByTheFirstOtherProjectOfTheModelFirstSavedUnderIt) {
    const int car = store().addProject(project(2, "{}"), "Car");
    const int boat = store().addProject(project(2, "{}"), "Boat");
    // The same name under model 1 is stored without complaint, as names only clash within a model.
    const int pimloCar = store().addProject(project(1, "{}"), "Car");
    // The first name stays in the store when the project is renamed and saved again.
    ASSERT_TRUE(store().updateProject(project(2, "{\"objName\":\"Plane\"}"), car));

    struct Case {
        const char* what;
        QString name;
        int modelId;
        // The project that is asking. Stored numbers start at 1, so -1 for a new project and -2
        // for a demonstration match no row, and no row is passed over.
        int projId;
        bool taken;
    };
    const Case cases[] = {
        {"a project saving under its own first name", "Car", 2, car, false},
        {"another stored project", "Car", 2, boat, true},
        {"a new project", "Car", 2, -1, true},
        {"a demonstration project", "Car", 2, -2, true},
        {"a project of another model", "Car", 3, -1, false},
        {"the Pimlo project under its own name", "Car", 1, pimloCar, false},
        {"another letter case", "car", 2, -1, false},
        {"a trailing blank", "Car ", 2, -1, false},
        {"the renamed project's new name", "Plane", 2, -1, false},
        {"a name nobody has", "Bike", 2, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store().haveProjectName(c.name, c.modelId, c.projId), c.taken);
    }
}

TEST_F(StoreTest, DeletingRemovesTheProjectAndAGoneNumberIsNeverGivenAgain) {
    const int first = store().addProject(project(2, "{}"), "a");
    const int second = store().addProject(project(2, "{}"), "b");
    EXPECT_TRUE(store().deleteProject(second));
    EXPECT_TRUE(told().isEmpty());
    EXPECT_FALSE(store().haveProject(second));
    // Deleting asks for the row to be absent afterwards, so a number that is already gone counts
    // as success and gives no notice.
    EXPECT_TRUE(store().deleteProject(second)) << "a number that no longer exists";
    EXPECT_TRUE(store().deleteProject(999));
    EXPECT_TRUE(told().isEmpty());
    // The deleted row had the highest number, which is the telling case: a plain SQLite row id
    // would be the highest left plus one, 1 + 1 = 2, and would hand out the old number again. Here
    // the answer is 3.
    EXPECT_EQ(store().addProject(project(2, "{}"), "c"), second + 1);
    EXPECT_EQ(store().getProjectByModelId(2).size(), 2);
    EXPECT_TRUE(store().haveProject(first));
}

TEST_F(StoreTest, TextsAndNamesComeBackUnchanged) {
    struct Case {
        const char* what;
        QString json;
        QString name;
    };
    // Built from parts because a plain literal would end at the zero character and lose the "b".
    const QString nul = QString("a") + QChar(0) + "b";
    const Case cases[] = {
        {"quotes", R"({"objName":"say \"hi\""})", "\"quoted\""},
        {"apostrophes and statement text", "{\"objName\":\"it's\"}", "x'); DELETE FROM project; --"},
        {"backslashes", R"({"p":"C:\\dir\\file","u":"\u00e9"})", "back\\slash\\"},
        {"line breaks and tabs", "{\n\t\"a\": 1\r\n}\n", "two\nlines\r\n"},
        {"non-ASCII", QString::fromUtf8("{\"objName\":\"避障 Über ёж 🤖\"}"), QString::fromUtf8("避障 Über ёж 🤖")},
        {"a name of 10,000 characters", "{}", QString(10000, QChar(u'名'))},
        {"empty texts", "", ""},
        {"a zero character", nul, nul},
        {"placeholders of the statement", "?", "?1 :name @x $y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = store().addProject(project(3, c.json), c.name);
        ASSERT_GT(id, 0);
        const ProjectRow expected{id, 3, c.json, c.name};
        EXPECT_EQ(store().getProjectByProjectId(id), expected);
        // The rows of earlier cases stay in model 3, so the list is searched for this row and not
        // compared as a whole.
        EXPECT_TRUE(store().getProjectByModelId(3).contains(expected));
        EXPECT_TRUE(store().haveProjectName(c.name, 3, -1));
        // Joining the two sends the characters of the name through the JSON column as well, and
        // through the update statement as well as the insert.
        ASSERT_TRUE(store().updateProject(project(3, c.json + c.name), id));
        EXPECT_EQ(store().getProjectByProjectId(id)->json, c.json + c.name);
    }
    restart();
    // One row for each case must be left. Had the name containing DELETE FROM project been run as
    // a statement, rows would be missing here.
    EXPECT_EQ(store().getProjectByModelId(3).size(), qsizetype(std::size(cases))) << "the table is whole";
}

TEST_F(StoreTest, AStoreThatCannotBeOpenedFailsEveryOperationSaysWhereItIsOnceAndEverySaveSaysItFailed) {
    // SQLite creates a missing file but not a missing folder, so this path cannot be opened.
    DataManager::setStorePath(dir_.filePath("missing-folder/Model.db"));
    const QList<Told> cannotOpen{{DataManager::cannotOpenNotice(), true}};
    const QList<Told> cannotSave{{DataManager::cannotSaveNotice(), true}};
    // The order of the cases matters. The first call to find the store closed takes the notice
    // about opening, and the calls after it stay silent unless they save; with another case in
    // front, the expected notices would move.
    const struct {
        const char* what;
        std::function<bool()> fails;
        QList<Told> told;
    } cases[] = {
        {"listing, the first to find it", [] { return store().getProjectByModelId(2).isEmpty(); }, cannotOpen},
        {"listing again", [] { return store().getProjectByModelId(2).isEmpty(); }, {}},
        {"adding", [] { return store().addProject(project(2, "{}"), "Car") == -1; }, cannotSave},
        {"saving", [] { return !store().updateProject(project(2, "{}"), 1); }, cannotSave},
        {"deleting", [] { return !store().deleteProject(1); }, {}},
        {"reading", [] { return !store().getProjectByProjectId(1).has_value(); }, {}},
        {"looking for a project", [] { return !store().haveProject(1); }, {}},
        {"checking a name", [] { return !store().haveProjectName("Car", 2, -1); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(told(), c.told);
        // The reason has to be there after every operation, including those that tell the user
        // nothing.
        EXPECT_TRUE(store().lastError().contains("unable to open database file")) << store().lastError().toStdString();
    }
    EXPECT_FALSE(store().isOpen());
    // Eight operations failed, yet the log holds one line about opening.
    EXPECT_TRUE(log_.filter("cannot open the store").size() == 1) << log_.join('\n').toStdString();
}

TEST_F(StoreTest, WhatCannotBeOpenedIsToldWithItsFolderAndItsReasonIsLogged) {
    const QString plain = dir_.filePath("plain");
    {
        QFile f(plain);
        // Opening for writing is enough to create the empty file that then stands where a folder
        // is needed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString readOnly = dir_.filePath("read-only");
    ASSERT_TRUE(QDir(dir_.path()).mkpath("read-only"));
    // Without the write permission no file can be created inside, while the execute permission
    // still lets the folder be entered.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    // The system's administrator may write anywhere; then that case shows nothing.
    const bool folderRefuses = !QFile(readOnly + "/probe").open(QIODevice::WriteOnly);
    // mkpath makes every part of the path a folder, the last one named Model.db included.
    ASSERT_TRUE(QDir(dir_.path()).mkpath("folder-in-the-way/Model.db"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("no-room"));

    const struct {
        const char* what;
        QString file;
        bool noRoom;
    } cases[] = {
        {"a folder where the file should be", dir_.filePath("folder-in-the-way/Model.db"), false},
        {"a file where the folder should be", plain + "/Model.db", false},
        {"a full disk at the first opening", dir_.filePath("no-room/Model.db"), true},
        {"a folder that may not be written to", readOnly + "/Model.db", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file.startsWith(readOnly) && !folderRefuses) continue;
        // A new path also brings a new notice about opening: each case expects exactly one report,
        // although the case before it has already had its own.
        DataManager::setStorePath(c.file);
        log_.clear();
        QList<ProjectRow> rows;
        QList<DataManager::Report> reports;
        {
            // The optional lets one case run with the disk full and the others without. The
            // results are collected while the shortage lasts and checked after it has ended.
            std::optional<NoRoomForFiles> full;
            if (c.noRoom) full.emplace();
            rows = store().getProjectByModelId(2);
            // The reports are read directly because message(), which names the folder, is needed
            // below, and Told carries just the text and the warning flag.
            reports = store().reports();
        }
        EXPECT_TRUE(rows.isEmpty());
        // Stops here if the count is wrong, as reports[0] is read next.
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(Told({reports[0].text, reports[0].isWarning}), Told({DataManager::cannotOpenNotice(), true}));
        const QString folder = QDir::toNativeSeparators(QFileInfo(c.file).absolutePath());
        EXPECT_TRUE(reports[0].message().contains(folder)) << reports[0].message().toStdString();
        EXPECT_FALSE(store().lastError().isEmpty());
        EXPECT_FALSE(log_.filter(store().lastError()).isEmpty()) << "the reason is in the log";
        EXPECT_FALSE(store().isOpen());
    }
    // Gives back the write permission taken away above, once the last case that depends on it has
    // run.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(StoreTest, ASaveThatCannotBeWrittenFailsKeepsWhatWasStoredAndSaysWhere) {
    const int id = store().addProject(project(2, "{\"v\":1}"), "Car");
    ASSERT_GT(id, 0);
    // Both results start with values the checks below reject, true and 0, so a call that did not
    // set them could not pass.
    bool updated = true;
    int added = 0;
    QList<Told> toldUpdating, toldAdding;
    {
        NoRoomForFiles full;
        updated = store().updateProject(project(2, "{\"v\":2}"), id);
        // Taken between the two saves, so that each has to bring a notice of its own.
        toldUpdating = told();
        added = store().addProject(project(2, "{}"), "Boat");
        toldAdding = told();
    }
    EXPECT_FALSE(updated);
    EXPECT_EQ(added, -1);
    const QList<Told> cannotSave{{DataManager::cannotSaveNotice(), true}};
    EXPECT_EQ(toldUpdating, cannotSave);
    EXPECT_EQ(toldAdding, cannotSave);
    // The last error belongs to the latest failure: the add has replaced what the update left.
    EXPECT_TRUE(store().lastError().startsWith("adding a project failed: ")) << store().lastError().toStdString();
    // Reopening shows what the file holds, which must be the first text, untouched by the failed
    // update and without "Boat".
    restart();
    EXPECT_EQ(store().getProjectByModelId(2), QList<ProjectRow>({{id, 2, "{\"v\":1}", "Car"}}));
    EXPECT_TRUE(store().updateProject(project(2, "{\"v\":3}"), id)) << "with room again";
    // A save that succeeds clears the error left by an earlier failure.
    EXPECT_TRUE(store().lastError().isEmpty());
}

// A surrogate without its partner has no UTF-8 form, so the text could not be read back as given.
// Such a text is refused by the add and by the update alike, rather than stored in a changed form.
TEST_F(StoreTest, ATextThatWouldComeBackChangedIsRefusedAndNothingIsStored) {
    const int id = store().addProject(project(2, "{\"v\":1}"), "kept");
    ASSERT_GT(id, 0);
    const struct {
        const char* what;
        QString json;
    } cases[] = {
        {"a lone high surrogate before the closing quote", QString("{\"v\":\"b") + QChar(0xD800) + "\"}"},
        {"a lone low surrogate", QString("{\"v\":\"") + QChar(0xDC00) + "x\"}"},
        {"a reversed pair", QString("{\"v\":\"") + QChar(0xDC00) + QChar(0xD800) + "\"}"},
        {"U+FFFF", QString("{\"v\":\"") + QChar(0xFFFF) + "\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store().addProject(project(2, c.json), "new"), -1);
        EXPECT_EQ(told(), QList<Told>({{"fail to save!", true}}));
        EXPECT_TRUE(store().lastError().contains("reads back different")) << store().lastError().toStdString();
        EXPECT_FALSE(store().updateProject(project(2, c.json), id));
        EXPECT_EQ(told(), QList<Told>({{"Fail to save!", true}}));
    }
    // Four refused adds and four refused updates leave no trace: the single row still has its
    // first text.
    EXPECT_EQ(store().getProjectByModelId(2), QList<ProjectRow>({{id, 2, "{\"v\":1}", "kept"}}));
}

// Names are treated more mildly than project texts: the code that cannot be carried becomes U+FFFD
// and the project is saved.
TEST_F(StoreTest, NamesThatUtf8CannotCarryAreKeptWithReplacementCharactersAndFoundAsGiven) {
    const QString lone = QString("Car") + QChar(0xD800) + "x";
    const int id = store().addProject(project(2, "{}"), lone);
    ASSERT_GT(id, 0) << store().lastError().toStdString();
    EXPECT_EQ(store().getProjectByProjectId(id)->name, QString("Car") + QChar(0xFFFD) + "x");
    // The name is asked for as the user gave it, and it must still match the stored form, in which
    // U+FFFD stands for the lone surrogate.
    EXPECT_TRUE(store().haveProjectName(lone, 2, -1));
    EXPECT_FALSE(store().haveProjectName(lone, 2, id));
    // The code is replaced, not dropped, so "Carx" is a different name.
    EXPECT_FALSE(store().haveProjectName("Carx", 2, -1));
}

TEST_F(StoreTest, ReadingNeverWritesToTheStore) {
    // A text the project reader will reject stays as it is, whatever reads it.
    const QString broken = "{\"objName\":\"half";
    const int id = store().addProject(project(2, broken), "half");
    store().addProject(project(2, "{}"), "whole");
    restart();

    RawDb raw(path());
    const QStringList before = raw.column("PRAGMA data_version");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(store().getProjectByProjectId(id)->json, broken);
        EXPECT_EQ(store().getProjectByModelId(2).size(), 2);
        EXPECT_TRUE(store().haveProject(id));
        // The one project called "half" is the one asking, so the name counts as free.
        EXPECT_FALSE(store().haveProjectName("half", 2, id));
        restart();  // opening an existing store writes nothing either
    }
    EXPECT_EQ(raw.column("PRAGMA data_version"), before) << "no change was committed";
    EXPECT_EQ(raw.column("SELECT json FROM project WHERE projectId = ?", {id}), QStringList({broken}));
}
