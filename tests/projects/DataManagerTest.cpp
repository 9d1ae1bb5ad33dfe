// The project store's operations against a store file of each test's own.
#include <QFile>
#include <functional>

#include "StoreFixture.h"

namespace {
const Told kSaved{"Save successfully.", false};
}

TEST_F(StoreTest, AFreshStoreHasBothTablesInWalModeAndARestartKeepsEveryProject) {
    EXPECT_FALSE(QFile::exists(path()));
    const int a = store().addProject(project(2, "{\"a\":1}"), "first");
    const int b = store().addProject(project(2, "{\"b\":2}"), "second");
    const int c = store().addProject(project(1, "{\"c\":3}"), "third");
    EXPECT_EQ(QList<int>({a, b, c}), QList<int>({1, 2, 3}));
    restart();

    {
        RawDb raw(path());
        EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                             "ORDER BY name"),
                  QStringList({"model", "project"}));
        EXPECT_EQ(raw.column("PRAGMA journal_mode"), QStringList({"wal"}));
    }
    EXPECT_EQ(store().getProjectByModelId(2),
              QList<ProjectRow>({{1, 2, "{\"a\":1}", "first"}, {2, 2, "{\"b\":2}", "second"}}));
    EXPECT_EQ(store().getProjectByModelId(1), QList<ProjectRow>({{3, 1, "{\"c\":3}", "third"}}));
    EXPECT_EQ(store().addProject(project(3, "{}"), "fourth"), 4);
}

TEST_F(StoreTest, ANewProjectGetsItsNumberAndIsListedForItsModelOnly) {
    const int id = store().addProject(project(2, "{\"objName\":\"Car\"}"), "Car");
    ASSERT_GT(id, 0);
    EXPECT_EQ(told(), QList<Told>({kSaved}));
    const ProjectRow row{id, 2, "{\"objName\":\"Car\"}", "Car"};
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

TEST_F(StoreTest, SavingAgainReplacesTheTextButKeepsTheNumberAndTheFirstName) {
    const int id = store().addProject(project(2, "{\"objName\":\"Car\"}"), "Car");
    EXPECT_TRUE(store().updateProject(project(2, "{\"objName\":\"Plane\"}"), id));
    EXPECT_EQ(told(), QList<Told>({kSaved}));
    EXPECT_EQ(store().getProjectByModelId(2), QList<ProjectRow>({{id, 2, "{\"objName\":\"Plane\"}", "Car"}}));
}

TEST_F(StoreTest, SavingAProjectThatIsGoneFailsAndSaysSo) {
    const int id = store().addProject(project(2, "{}"), "Car");
    ASSERT_TRUE(store().deleteProject(id));
    EXPECT_FALSE(store().updateProject(project(2, "{\"lost\":true}"), id));
    EXPECT_EQ(told(), QList<Told>({{"Fail to save!", true}}));
    EXPECT_TRUE(store().getProjectByModelId(2).isEmpty()) << "no row appears";
}

TEST_F(StoreTest, ANameIsTakenOnlyByTheFirstOtherProjectOfTheModelFirstSavedUnderIt) {
    const int car = store().addProject(project(2, "{}"), "Car");
    const int boat = store().addProject(project(2, "{}"), "Boat");
    const int pimloCar = store().addProject(project(1, "{}"), "Car");
    // The first name stays in the store when the project is renamed and saved again.
    ASSERT_TRUE(store().updateProject(project(2, "{\"objName\":\"Plane\"}"), car));

    struct Case {
        const char* what;
        QString name;
        int modelId;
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
    EXPECT_TRUE(store().deleteProject(second)) << "a number that no longer exists";
    EXPECT_TRUE(store().deleteProject(999));
    EXPECT_TRUE(told().isEmpty());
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
        EXPECT_TRUE(store().getProjectByModelId(3).contains(expected));
        EXPECT_TRUE(store().haveProjectName(c.name, 3, -1));
        ASSERT_TRUE(store().updateProject(project(3, c.json + c.name), id));
        EXPECT_EQ(store().getProjectByProjectId(id)->json, c.json + c.name);
    }
    restart();
    EXPECT_EQ(store().getProjectByModelId(3).size(), qsizetype(std::size(cases))) << "the table is whole";
}

TEST_F(StoreTest, AStoreThatCannotBeOpenedFailsEveryOperationAndSaysSoOnlyWhenSaving) {
    DataManager::setStorePath(dir_.filePath("missing-folder/Model.db"));
    const struct {
        const char* what;
        std::function<bool()> fails;
        QList<Told> told;
    } cases[] = {
        {"adding", [] { return store().addProject(project(2, "{}"), "Car") == -1; }, {{"fail to save!", true}}},
        {"saving", [] { return !store().updateProject(project(2, "{}"), 1); }, {{"Fail to save!", true}}},
        {"deleting", [] { return !store().deleteProject(1); }, {}},
        {"listing", [] { return store().getProjectByModelId(2).isEmpty(); }, {}},
        {"reading", [] { return !store().getProjectByProjectId(1).has_value(); }, {}},
        {"looking for a project", [] { return !store().haveProject(1); }, {}},
        {"checking a name", [] { return !store().haveProjectName("Car", 2, -1); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(told(), c.told);
    }
    EXPECT_FALSE(store().isOpen());
    EXPECT_TRUE(log_.filter("cannot open the store").size() == 1) << log_.join('\n').toStdString();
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
        EXPECT_FALSE(store().haveProjectName("half", 2, id));
        restart();  // opening an existing store writes nothing either
    }
    EXPECT_EQ(raw.column("PRAGMA data_version"), before) << "no change was committed";
    EXPECT_EQ(raw.column("SELECT json FROM project WHERE projectId = ?", {id}), QStringList({broken}));
}
