// brivel-project as a user runs it: the built program in a process of its own, with a store and
// folders of the test's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "program/ProgramObj.h"
#include "link/store/DataManager.h"
#include "text/JsonUtil.h"

namespace {

struct Result {
    int exit = -1;
    QString out;
    QString err;
};

const QString kDemo = QStringLiteral(
    "{\n"
    "\t\"objName\": \"servo sweep\",\n"
    "\t\"variables\": [{\n"
    "\t\t\t\"name\": \"near\",\n"
    "\t\t\t\"value\": 0,\n"
    "\t\t\t\"isPersistent\": false\n"
    "\t\t},\n"
    "\t\t{\n"
    "\t\t\t\"name\": \"far\",\n"
    "\t\t\t\"value\": \"x\",\n"
    "\t\t\t\"isPersistent\": false\n"
    "\t\t}],\n"
    "\t\"scripts\": [[40,\n"
    "\t\t\t30,\n"
    "\t\t\t[[\"whenGreenFlag\"], [\"ServoAngle\", \"150\"], [\"setVar:to:\", \"near\", [\"ValueOfUltrasonic\"]], "
    "[\"stopMove\"]]]]\n"
    "}");

}  // namespace

class ProjectToolTest : public ::testing::Test {
protected:
    Result tool(QStringList args, bool withStore = true) {
        if (withStore) args << "--store" << dir.filePath("Model.db");
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(QStringLiteral(BRIVEL_BIN_DIR "/brivel-project"), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return Result{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString file(const QString& name, const QString& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return f.fileName();
    }
    static QString project(const QString& name, const QString& stack = R"([["whenGreenFlag"]])") {
        return QStringLiteral(R"({"objName": %1, "scripts": [[40, 30, %2]]})")
            .arg(JsonUtil::stringify(JsonValue(name)), stack);
    }
    static QString read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing)");
    }

    QTemporaryDir dir;
};

TEST_F(ProjectToolTest, CheckNamesTheProjectAndCountsItsScriptsAndBlocks) {
    const Result r = tool({"check", file("a.json", kDemo)});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), "name: servo sweep\nmodel: Tarvik\nscripts: 1\nblocks: 5\n");
    // The model is the first whose table knows every block: this one only the Quillet's.
    const Result q = tool({"check", file("q.json", project("q", R"([["whenGreenFlag"], ["isPickUp"]])"))});
    EXPECT_EQ(q.exit, 0) << q.err.toStdString();
    EXPECT_TRUE(q.out.contains("model: Quillet\n"));
}

TEST_F(ProjectToolTest, CheckRefusesWhatTheReaderRefusesAndWhatIsNoProject) {
    const struct {
        const char* text;
        int exit;
        const char* err;
    } cases[] = {
        {"{\"objName\": \"a\",", 1, "Incomplete object [pos="},
        {"{\"objName\": 'a'}", 1, "Bad character: '"},
        {"", 1, "Incomplete JsonUtil data"},
        {"[1, 2]", 2, "not an object"},
        {R"({"objName": "a", "scripts": [[0, 0]]})", 2, "script 1 is not a list of x, y and a stack"},
        {R"({"objName": "a", "scripts": [[0, 0, [["whenGreenFlag"], ["fly", 3]]]]})", 2,
         "script 1: an op this model does not know: \"fly\""},
        {R"({"objName": "a", "scripts": [[0, 0, [7]]]})", 2, "a block entry that is not a list: 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result r = tool({"check", file("c.json", QString::fromUtf8(c.text))});
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    const Result missing = tool({"check", dir.filePath("none.json")});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_TRUE(missing.err.contains("none.json")) << missing.err.toStdString();
    EXPECT_EQ(tool({"check"}).exit, 64);
    EXPECT_EQ(tool({"run", file("d.json", kDemo), "--model", "Wendal"}).exit, 64);
}

TEST_F(ProjectToolTest, FormatWritesTheFixedLayoutByteForByte) {
    // The demonstration text comes out as it went in; a text of another layout comes out laid
    // out by the writer, and that output formats to itself.
    EXPECT_EQ(tool({"format", file("a.json", kDemo)}).out, kDemo);
    const QString messy = QStringLiteral(
        "// saved by hand\n{ \"objName\" : \"servo sweep\", \"variables\": [ {\"name\": \"near\", \"value\": 0, "
        "\"isPersistent\": false}, {\"name\": \"far\", \"value\": \"x\"}, ], \"scripts\": [[40, 30, "
        "[[\"whenGreenFlag\"], [\"ServoAngle\", \"150\"], [\"setVar:to:\", \"near\", [\"ValueOfUltrasonic\"]], "
        "[\"stopMove\"]]]] }");
    const Result r = tool({"format", file("messy.json", messy)});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), kDemo.toStdString());
    EXPECT_EQ(tool({"format", file("bad.json", "{")}).exit, 1);
}

TEST_F(ProjectToolTest, ImportAndExportCopyProjectsBetweenTheStoreAndFiles) {
    const QString awkward = QStringLiteral("../quote \" 'apostrophe' back\\slash\nline 中文");
    const QString longName = QStringLiteral("n").repeated(10000);
    const Result in = tool({"import", "--model", "Tarvik", file("1.json", kDemo), file("2.json", project(awkward)),
                            file("3.json", project(longName))});
    EXPECT_EQ(in.exit, 0) << in.err.toStdString();
    EXPECT_EQ(in.out.count('\n'), 3);

    // As the app's save: a name already taken for the model, and "unnamed", are refused.
    const Result again = tool({"import", "--model", "Tarvik", file("4.json", kDemo), file("5.json", project("unnamed"))});
    EXPECT_EQ(again.exit, 3);
    EXPECT_TRUE(again.err.contains("Project name already exists.")) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("Please name the project."));
    EXPECT_EQ(tool({"import", "--model", "Pimlo", file("6.json", project("servo sweep"))}).exit, 0);

    const QString out = dir.filePath("out/inner");
    const Result ex = tool({"export", "--model", "Tarvik", out});
    EXPECT_EQ(ex.exit, 0) << ex.err.toStdString();
    QStringList names = QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(names.size(), 3) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("servo sweep.json"));
    EXPECT_TRUE(names.contains(QString("n").repeated(150) + ".json"));  // cut to 150 bytes
    // Nothing outside the folder, nothing hidden, no separators.
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden).size(), 0);
    for (const QString& n : names) {
        EXPECT_FALSE(n.startsWith('.')) << n.toStdString();
        EXPECT_FALSE(n.contains('/') || n.contains('\\') || n.contains('\n') || n.contains('"')) << n.toStdString();
    }
    EXPECT_EQ(read(QDir(out).filePath("servo sweep.json")), kDemo);

    // A second export never writes over the first; the files read back into another store as
    // the same projects.
    EXPECT_EQ(tool({"export", "--model", "Tarvik", out}).exit, 0);
    names = QDir(out).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names.size(), 6);
    EXPECT_TRUE(names.contains("servo sweep (2).json"));
    QStringList exported;
    for (const QString& n : QDir(out).entryList(QDir::Files, QDir::Name))
        if (!n.contains(" (2)")) exported << QDir(out).filePath(n);
    QStringList args = {"import", "--model", "Quillet"};
    args << exported << "--store" << dir.filePath("other.db");
    ASSERT_EQ(tool(args, false).exit, 0);
    QTemporaryDir back;
    EXPECT_EQ(tool({"export", "--model", "Quillet", back.path(), "--store", dir.filePath("other.db")}, false).exit, 0);
    QStringList texts;
    for (const QString& n : QDir(back.path()).entryList(QDir::Files, QDir::Name)) texts << read(QDir(back.path()).filePath(n));
    EXPECT_TRUE(texts.contains(kDemo));
    bool awkwardBack = false, longBack = false;
    for (const QString& t : texts) {
        const QString name = JsonUtil::parse(t).value.toObject().value(u"objName").toString();
        awkwardBack = awkwardBack || name == awkward;
        longBack = longBack || name == longName;
    }
    EXPECT_TRUE(awkwardBack);
    EXPECT_TRUE(longBack);
}

TEST_F(ProjectToolTest, RunPrintsTheWireAndTheVariables) {
    const Result r = tool({"run", file("a.json", kDemo), "--model", "Tarvik"});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 10) << r.out.toStdString();
    EXPECT_EQ(lines.mid(0, 4), QStringList({R"(> {"H":0,"N":5})", R"(> {"H":2,"N":6,"D1":150})", "< 0_ok", "< 2_ok"}));
    EXPECT_EQ(lines[4], R"(> {"H":4,"N":21,"D1":2})");
    ASSERT_TRUE(lines[5].startsWith("< 4_"));
    EXPECT_TRUE(lines[6].startsWith(R"(> {"H":5,)"));
    EXPECT_EQ(lines[7], "< 5_ok");
    // Variables sorted by name, each as the program shows it.
    EXPECT_EQ(lines[8], "= far x");
    EXPECT_EQ(lines[9], "= near " + lines[5].mid(4));
    // The same run gives the same output.
    EXPECT_EQ(tool({"run", file("a.json", kDemo), "--model", "Tarvik"}).out, r.out);

    const Result bad = tool({"run", file("b.json", "{\"objName\": \"a\", \"scripts\": [}"), "--model", "Tarvik"});
    EXPECT_EQ(bad.exit, 1);
    EXPECT_TRUE(bad.err.startsWith("Bad character: }")) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
}

TEST_F(ProjectToolTest, RunStopsAForeverProgramAtTheMinutesGiven) {
    const Result r = tool({"run", file("p.json", project("loop", R"([["whenGreenFlag"], ["doForever", [["TurnOffSound"]]]])")),
                           "--model", "Pimlo", "--minutes", "0.05"});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("stopped after 0.05 simulated minutes")) << r.err.toStdString();
    const QStringList sent = r.out.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^> "));
    EXPECT_GT(sent.size(), 5);
    EXPECT_EQ(sent.first(), "> {CLEAR[0]}");
    EXPECT_EQ(sent.last(), "> {CLEAR[0]}");  // the Stop button's command ends the run
}

TEST_F(ProjectToolTest, RunStopsACallWithoutEndAndSaysSoOnStderr) {
    // define again: again; and a green flag that calls it, beside one that drives once.
    const QString text = QStringLiteral(R"({"objName": "again", "scripts": [
        [40, 30, [["procDef", "again", [], [], false], ["call", "again"]]],
        [40, 200, [["whenGreenFlag"], ["call", "again"]]],
        [40, 400, [["whenGreenFlag"], ["stopMove"]]]]})");
    // The stepped frames let a dozen calls through each: the limit comes in the third minute.
    const Result r = tool({"run", file("again.json", text), "--model", "Tarvik", "--minutes", "5"});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "A script was stopped: a block you defined called itself too many times without finishing.\n");
    EXPECT_TRUE(r.out.contains(R"("N":1,"D1":0,"D2":0,"D3":0})")) << "the other script ran: " << r.out.toStdString();
}

TEST_F(ProjectToolTest, ExportWritesADamagedStoredTextAsItIsUnderItsRowName) {
    DataManager::setStorePath(dir.filePath("Model.db"));
    ASSERT_GT(DataManager::getInstance().addProject(ProjectRow{-1, 2, "{\"objName\": \"half", {}}, "half saved"), 0);
    DataManager::setStorePath({});

    const Result r = tool({"export", "--model", "Tarvik", dir.filePath("out")});
    EXPECT_EQ(r.exit, 0);
    EXPECT_TRUE(r.err.contains("project 1 cannot be read; written as stored")) << r.err.toStdString();
    EXPECT_EQ(read(dir.filePath("out/half saved.json")), "{\"objName\": \"half");
}

TEST_F(ProjectToolTest, ImportIntoADamagedStoreSaysSoOnceAndSavesIntoAFreshOne) {
    file("Model.db", "not a database at all");
    const Result r = tool({"import", "--model", "Tarvik", file("a.json", project("a")), file("b.json", project("b"))});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.count(DataManager::damagedNotice()), 1) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts).size(), 2) << r.out.toStdString();
}
