// A store file that cannot be trusted is moved aside whole and replaced by a fresh store; the
// user hears of it once. A file that merely needs finishing is kept where it is.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "CodingFixture.h"
#include "StoreFixture.h"
#include "base/Platform.h"
#include "display/ui/Button.h"
#include "link/store/StoreFile.h"
#include "display/Notify.h"
#include "text/Translator.h"

namespace {
// A missing file and an empty one both give empty bytes. The read-only test relies on this when it
// compares the file that was never made.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The assertion returns from this helper only, so a failed open is reported but the calling test
// runs on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The bytes of a database that another program made with these statements.
QByteArray databaseOf(const QString& folder, const QStringList& statements) {
    const QString file = folder + "/other.db";
    {
        // The inner scope ends the connection before the file is read, so the bytes are those of a
        // closed database and the file can be removed.
        RawDb raw(file);
        for (const QString& s : statements) EXPECT_TRUE(raw.exec(s)) << s.toStdString();
    }
    const QByteArray bytes = readAll(file);
    QFile::remove(file);
    return bytes;
}

// The pattern also matches companions such as a moved "-wal" file and names with a counter at the
// end, so a count of one means that nothing else was set aside.
QStringList asideFiles(const QString& folder) {
    return QDir(folder).entryList({"Model.db.damaged-*"}, QDir::Files, QDir::Name);
}
}  // namespace

class StoreDamageTest : public StoreTest {
protected:
    // The bytes of one of our stores holding a few projects over several pages.
    QByteArray ourStore() {
        // Twenty texts of 1500 letters, from all 'a' to all 't', put at least 30000 bytes into the
        // file.
        for (int i = 0; i < 20; ++i) store().addProject(project(2, QString(1500, QChar('a' + i))), QString::number(i));
        restart();  // the last connection folds the journal into the file
        const QByteArray bytes = readAll(path());
        QFile::remove(path());
        return bytes;
    }
};

TEST_F(StoreDamageTest, AnUnreadableFileIsMovedAsideWholeAndAFreshStoreTakesItsPlace) {
    const QByteArray ours = ourStore();
    // Guards the cases below: cutting in half and overwriting 1500 bytes must hit a store of
    // several pages, not a nearly empty one.
    ASSERT_GT(ours.size(), 16 * 1024);
    QByteArray garbage(6000, '\0');
    // The bytes look random but are the same in each run: index 0 gives 13, index 1 gives (7919 +
    // 13) % 251 = 151.
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919 + 13) % 251);
    QByteArray pageOneBroken = ours;
    // Starts after the 100-byte SQLite file header, so the file still presents itself as a
    // database and the damage shows only when the content of its first page is read.
    pageOneBroken.replace(100, 1500, QByteArray(1500, '\xff'));

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"garbage", garbage},
        {"a text file", "projects: none\n"},
        {"our store cut to half", ours.left(ours.size() / 2)},
        {"our store cut inside its header", ours.left(60)},
        {"our store with its first page overwritten", pageOneBroken},
        {"another program's database",
         databaseOf(dir_.path(), {"CREATE TABLE contacts (id INTEGER PRIMARY KEY, who TEXT)",
                                  "INSERT INTO contacts (who) VALUES ('Ada')"})},
        {"a project table of another shape",
         databaseOf(dir_.path(), {"CREATE TABLE project (id INTEGER PRIMARY KEY, title TEXT)"})},
    };
    // Eight digits for the date and six for the time. No counter may follow, as each case has a
    // folder of its own and so no earlier file to collide with.
    static const QRegularExpression dated(R"(^Model\.db\.damaged-\d{8}-\d{6}$)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString file = folder.filePath("Model.db");
        writeAll(file, c.bytes);
        DataManager::setStorePath(file);
        // Emptied so that the search for the moved file's path below sees only what this case
        // logged.
        log_.clear();

        // The first use opens the file, so a plain read is enough to find the damage. It gets the
        // empty result of the fresh store, not an error.
        EXPECT_TRUE(store().getProjectByModelId(2).isEmpty());
        EXPECT_EQ(told(), QList<Told>({{DataManager::damagedNotice(), true}}));
        const QStringList aside = asideFiles(folder.path());
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(dated.match(aside[0]).hasMatch()) << aside[0].toStdString();
        const QString moved = folder.filePath(aside[0]);
        EXPECT_EQ(readAll(moved), c.bytes) << "not a byte changed";
        EXPECT_FALSE(log_.filter(moved).isEmpty()) << "the log says where it went";

        // Id 1 shows that the new store starts from nothing.
        EXPECT_EQ(store().addProject(project(2, "{}"), "new"), 1);
        EXPECT_EQ(told(), QList<Told>({{"Save successfully.", false}})) << "told once";
        // The second opening must accept the fresh file: no news, and still a single file set
        // aside.
        restart();
        EXPECT_EQ(store().getProjectByModelId(2).size(), 1);
        EXPECT_TRUE(told().isEmpty()) << "told once";
        EXPECT_EQ(asideFiles(folder.path()).size(), 1);
        // Takes the store away from this case's folder before the temporary folder is deleted at
        // the end of the pass.
        DataManager::setStorePath(path());
    }
}

TEST_F(StoreDamageTest, AStoreOpenedOnlyToReadLeavesWhatItCannotReadWhereAndAsItIs) {
    // Read-only is a static setting of DataManager that the fixture does not reset, so this guard
    // switches it back when the test ends. Otherwise the tests after it could not save.
    struct ReadWriteAgain {
        ~ReadWriteAgain() { DataManager::setReadOnly(false); }
    } readWriteAgain;
    // Has to run before read-only is switched on, because it fills the store by saving.
    const QByteArray ours = ourStore();
    const struct {
        const char* what;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"a text file", "projects: none\n", "file is not a database"},
        {"our store cut inside its header", ours.left(60), "malformed"},
        {"another program's database",
         databaseOf(dir_.path(), {"CREATE TABLE contacts (id INTEGER PRIMARY KEY, who TEXT)"}), "another program's"},
        {"no file", {}, "there is no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString file = folder.filePath("Model.db");
        // Empty bytes stand for no file at all here, unlike the empty file in the next test, which
        // does exist.
        if (!c.bytes.isEmpty()) writeAll(file, c.bytes);
        DataManager::setStorePath(file);
        DataManager::setReadOnly(true);

        EXPECT_TRUE(store().getProjectByModelId(2).isEmpty());
        EXPECT_FALSE(store().isOpen());
        // Only a part of the reason is compared, so the text around it may change.
        EXPECT_TRUE(store().openFailure().contains(c.why)) << store().openFailure().toStdString();
        // A store opened only to read gives its reason through openFailure() and has no report for
        // the user.
        EXPECT_TRUE(told().isEmpty());
        restart();
        // Not moved, not changed, not made.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  c.bytes.isEmpty() ? QStringList() : QStringList{"Model.db"});
        // In the case without a file both sides are empty.
        EXPECT_EQ(readAll(file), c.bytes);
    }

    // Our own store reads as it is, and its file does not change.
    writeAll(path(), ours);
    DataManager::setStorePath(path());
    DataManager::setReadOnly(true);
    // All twenty projects are found, and the refused save after them returns -1 instead of an id.
    EXPECT_EQ(store().getProjectByModelId(2).size(), 20);
    EXPECT_TRUE(store().openFailure().isEmpty());
    EXPECT_EQ(store().addProject(project(2, "{}"), "new"), -1);
    restart();
    // The byte comparison comes after the store is closed, so it also covers anything that closing
    // could write.
    EXPECT_EQ(readAll(path()), ours);
}

TEST_F(StoreDamageTest, AFileThatOnlyNeedsItsTablesIsKeptWhereItIs) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // An empty file counts as an empty SQLite database, so it only lacks its tables. The second
    // case has one table of ours and the third has a table that we do not know; neither is a
    // reason to move the file.
    const Case cases[] = {
        {"an empty file", {}},
        {"a store whose making stopped after the model table",
         databaseOf(dir_.path(),
                    {"CREATE TABLE model (modelId INTEGER PRIMARY KEY AUTOINCREMENT, icon INT, type INT, name CHAR(50))"})},
        {"a store with a table of a later version beside ours",
         databaseOf(dir_.path(), {"CREATE TABLE project (projectId INTEGER PRIMARY KEY AUTOINCREMENT, modelId INT, "
                                  "json TEXT, name CHAR(50))",
                                  "INSERT INTO project (modelId, json, name) VALUES (2, '{}', 'kept')",
                                  "CREATE TABLE settings (k TEXT, v TEXT)"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString file = folder.filePath("Model.db");
        writeAll(file, c.bytes);
        DataManager::setStorePath(file);

        const int id = store().addProject(project(2, "{}"), "new");
        EXPECT_GT(id, 0);
        // The outcome of the save is the only message, so finishing the tables is not news for the
        // user.
        EXPECT_EQ(told(), QList<Told>({{"Save successfully.", false}}));
        EXPECT_TRUE(asideFiles(folder.path()).isEmpty());
        const QList<ProjectRow> rows = store().getProjectByModelId(2);
        // The new row comes last. In the third case the row named 'kept' is there before it.
        EXPECT_EQ(rows.last(), ProjectRow({id, 2, "{}", "new"}));
        DataManager::setStorePath(path());
    }
}

// The time is passed in, so both moves fall into the same second for certain: 24 December 2026,
// 11:30:00 becomes 20261224-113000, and the second file gets "-2" after it.
TEST_F(StoreDamageTest, TwoDamagedFilesInOneSecondBothStay) {
    const QDateTime when(QDate(2026, 12, 24), QTime(11, 30, 0));
    writeAll(path(), "first");
    // SQLite finds a write-ahead log by the name of its database, so the log has to move along
    // under the matching new name. Left behind, it would lie beside the store that takes the old
    // name.
    writeAll(path() + "-wal", "its wal");
    QString error;
    const QString first = StoreFile::moveAside(path(), when, &error);
    writeAll(path(), "second");
    const QString second = StoreFile::moveAside(path(), when, &error);
    EXPECT_EQ(first, path() + ".damaged-20261224-113000");
    EXPECT_EQ(second, path() + ".damaged-20261224-113000-2");
    EXPECT_EQ(readAll(first), "first");
    EXPECT_EQ(readAll(first + "-wal"), "its wal");
    EXPECT_EQ(readAll(second), "second");
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(QFile::exists(path() + "-wal"));
}

TEST_F(StoreDamageTest, NewsThatASaveReplacesBeforeItIsReadComesAgainAfterTheSave) {
    writeAll(path(), "not a database at all");
    // Any use opens the store. This one finds the damage without having an outcome of its own to
    // report.
    EXPECT_FALSE(store().haveProjectName("Auto", 2, -1));
    ASSERT_EQ(store().reports().size(), 1);
    EXPECT_EQ(store().reports()[0].text, DataManager::damagedNotice());
    EXPECT_EQ(store().reports()[0].next, nullptr);

    // Not read yet when the save comes: the save's outcome brings it along.
    ASSERT_EQ(store().addProject(project(2, "{}"), "Auto"), 1);
    ASSERT_EQ(store().reports().size(), 1);
    // Copied, because the next operation replaces the list of reports.
    const DataManager::Report saved = store().reports()[0];
    EXPECT_EQ(Told({saved.text, saved.isWarning}), Told({"Save successfully.", false}));
    ASSERT_NE(saved.next, nullptr);
    EXPECT_EQ(Told({saved.next->text, saved.next->isWarning}), Told({DataManager::damagedNotice(), true}));
    // Only the attached news is marked as read. That is enough for the next save to come without
    // it.
    saved.next->read();

    ASSERT_EQ(store().addProject(project(2, "{}"), "Boot"), 2);
    EXPECT_EQ(told(), QList<Told>({{"Save successfully.", false}})) << "read once, told no more";
}

// What the store has for the user reaches the real dialog through the coding screen, translated,
// in the moment of the operation that found it.
class StoreDialogTest : public CodingTest {
protected:
    // The German locale is set for the whole process, so TearDown has to clear it for the tests
    // that follow.
    void SetUp() override {
        CodingTest::SetUp();
        Platform::setDeviceLocaleName("de_DE");
    }
    void TearDown() override {
        Platform::setDeviceLocaleName({});
        CodingTest::TearDown();
    }
    // The field and the program both get the name before the tap, so they cannot disagree about
    // what is being saved.
    void save(const QString& name) {
        screen->nameField()->setText(name);
        screen->programObj()->objName = name;
        tapButton("saveBtn");
    }
    // The dialog shows the translation of `text`, in the warning look or not.
    void expectDialog(const QString& text, bool warning, const QVariantMap& context = {}) {
        Notify& dialog = Notify::getInstance();
        ASSERT_TRUE(dialog.isShown()) << text.toStdString();
        EXPECT_EQ(dialog.messageText(), Translator::map(text, context));
        // A text without a translation could come back from the translator as it is and still pass
        // the comparison above, so the message must also differ from the English.
        EXPECT_NE(dialog.messageText(), text) << "in German";
        EXPECT_EQ(dialog.isWarning(), warning);
    }
};

TEST_F(StoreDialogTest, TheDamageNewsComesAgainOnceTheSaveThatReplacedItHasBeenRead) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    ASSERT_EQ(Translator::currentLang, "de");
    writeAll(DataManager::storePath(), "not a database at all");

    // The name check finds the damage; the save's outcome replaces the news in the dialog.
    save("Auto");
    expectDialog("Save successfully.", false);
    // Pressing OK reads the outcome of the save, and the news waiting behind it takes over the
    // dialog.
    answer(true);
    expectDialog(DataManager::damagedNotice(), true);
    answer(true);
    EXPECT_FALSE(Notify::getInstance().isShown());

    save("Auto");
    expectDialog("Save successfully.", false);
    answer(true);
    EXPECT_FALSE(Notify::getInstance().isShown()) << "read once, told no more";
}

TEST_F(StoreDialogTest, TheProjectListThatFindsTheDamageTellsItAsItOpens) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    // Spoiled only after the screen is open, so that opening the list is what finds the damage.
    writeAll(DataManager::storePath(), "not a database at all");
    tapButton("listBtn");
    EXPECT_TRUE(screen->projectListShown());
    expectDialog(DataManager::damagedNotice(), true);
    answer(true);
    save("Auto");
    expectDialog("Save successfully.", false);
    answer(true);
    EXPECT_FALSE(Notify::getInstance().isShown());
}

TEST_F(StoreDialogTest, AStoreThatCannotBeOpenedFailsTheSaveAndTheDeleteWithAWarning) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    save("Auto");
    answer(true);
    tapButton("listBtn");
    stepSeconds(0.4);
    ASSERT_EQ(screen->projectList()->count(), 2);  // the demonstration and ours
    // SQLite can create a missing file but not a missing folder, so this path can never be opened.
    DataManager::setStorePath(QDir(Platform::privateStorageDir()).filePath("missing-folder/Model.db"));

    save("Auto");
    // The notice names the folder, so the expected translation needs the same value filled in.
    expectDialog(DataManager::cannotSaveNotice(), true, {{"folder", DataManager::folder()}});
    EXPECT_TRUE(Notify::getInstance().messageText().contains(DataManager::folder()));
    answer(true);
    // Row 0 is the demonstration; row 1 is the project saved above.
    app().tap(screen->projectList()->deleteButton(1));
    step();
    answer(true);  // the question
    expectDialog("Delete Failure!", true);
    // The failed delete must leave the row in the list.
    EXPECT_EQ(screen->projectList()->count(), 2);
}

TEST_F(StoreDamageTest, AStoreLockedByAnotherProgramIsLeftAloneAndNotTakenForDamaged) {
    const int id = store().addProject(project(2, "{}"), "mine");
    // Closes our own connection first, so that the other one can take the file for itself.
    restart();
    {
        RawDb other(path());
        // In exclusive locking mode the lock also keeps readers out, and it outlasts the COMMIT
        // until the connection closes at the end of this scope.
        ASSERT_TRUE(other.exec("PRAGMA locking_mode=EXCLUSIVE"));
        ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
        EXPECT_TRUE(store().getProjectByModelId(2).isEmpty()) << "after the wait for the lock";
        EXPECT_TRUE(told().isEmpty());
        // A locked store fails the save with the ordinary warning. The read before it came back
        // empty and told nothing.
        EXPECT_EQ(store().addProject(project(2, "{}"), "later"), -1);
        EXPECT_EQ(told(), QList<Told>({{"fail to save!", true}}));
        EXPECT_TRUE(other.exec("COMMIT"));
    }
    EXPECT_TRUE(asideFiles(dir_.path()).isEmpty());
    restart();
    // Only the first project is there: the refused save was not kept for later.
    EXPECT_EQ(store().getProjectByModelId(2), QList<ProjectRow>({{id, 2, "{}", "mine"}}));
}
