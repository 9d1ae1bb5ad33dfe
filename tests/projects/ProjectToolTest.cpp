// brivel-project's commands on files and the store, and what it says when it cannot do them.
#include <QRegularExpression>

#include "ProjectToolFixture.h"
#include "program/DemoProjects.h"
#include "screens/coding/CodingScreen.h"
#include "program/ProgramObj.h"
#include "link/store/DataManager.h"

// Runs the brivel-project commands through the fixture's tool() and checks the exit code, the
// output and the messages. Input comes from file(), project() and kDemo, and what a command leaves
// behind is read back from the test's folder or from the store. The exits asserted are 0 for done,
// 1 for input that cannot be read, 2 for a text that is no project, 3 for a project the store does
// not take, 4 for blocks the model lacks and 64 for a wrong command line. Calls that bring their
// own --store pass false to tool().
TEST_F(ProjectToolTest, CheckNamesTheProjectAndCountsItsScriptsAndBlocks) {
    const ToolResult r = tool({"check", file("a.json", kDemo)});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // Nested blocks count too: the one stack has four entries, whenGreenFlag, ServoAngle,
    // setVar:to: and stopMove, and the ValueOfUltrasonic inside setVar:to: makes five.
    EXPECT_EQ(r.out.toStdString(), "name: servo sweep\nmodel: Tarvik\nscripts: 1\nblocks: 5\n");
    // The model is the first whose table knows every block: this one only the Quillet's.
    const ToolResult q = tool({"check", file("q.json", project("q", R"([["whenGreenFlag"], ["isPickUp"]])"))});
    EXPECT_EQ(q.exit, 0) << q.err.toStdString();
    EXPECT_TRUE(q.out.contains("model: Quillet\n"));
}

// The failures come in stages: the text does not parse (1), it parses but has not the shape of a
// project (2), it has the shape but names blocks the model lacks (4). A script that holds both an
// unknown op and an entry that is no block, as [["fly"], 7] does, exits 2, so a wrong shape
// outranks a lacking block.
TEST_F(ProjectToolTest, CheckTellsAnUnreadableTextFromNoProjectFromBlocksTheModelLacks) {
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
        {R"({"objName": "a", "scripts": [[0, 0, [7]]]})", 2, "a block entry that is not a list: 7"},
        // An op no model knows is the model's lack; an entry of no block's shape is not.
        {R"({"objName": "a", "scripts": [[0, 0, [["whenGreenFlag"], ["fly", 3]]]]})", 4,
         "script 1: an op this model does not know: \"fly\""},
        {R"({"objName": "a", "scripts": [[0, 0, [["fly"], 7]]]})", 2, "1 block entries cannot be read as blocks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString path = file("c.json", QString::fromUtf8(c.text));
        const ToolResult r = tool({"check", path});
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        // Every message names the file it is about.
        for (const QString& line : r.err.split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(line.startsWith(path + ": ")) << line.toStdString();
    }
    // Under the model given, a block only another model has is lacking too.
    const QString quillet = file("q.json", project("q", R"([["whenGreenFlag"], ["isPickUp"]])"));
    // Without --model, check settles on Quillet for this text and passes it. Naming Tarvik takes
    // that choice away, and the same file exits 4.
    const ToolResult lacking = tool({"check", quillet, "--model", "Tarvik"});
    EXPECT_EQ(lacking.exit, 4);
    EXPECT_TRUE(lacking.err.endsWith(quillet + ": 1 block entries are not Tarvik blocks\n")) << lacking.err.toStdString();

    const ToolResult missing = tool({"check", dir.filePath("none.json")});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_TRUE(missing.err.startsWith(dir.filePath("none.json") + ": ")) << missing.err.toStdString();
}

TEST_F(ProjectToolTest, AWrongCommandLineSaysWhatIsWrongAndExits64) {
    const QString demo = file("d.json", kDemo);
    // Two rows give frob, one with a model and one without, so the unknown command is told
    // whichever options stand beside it. --modelx shows that an option has to match whole, not by
    // its beginning.
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{"frob", demo}, "unknown command \"frob\"\nusage: "},
        {{"frob", demo, "--model", "Tarvik"}, "unknown command \"frob\""},
        {{"check"}, "usage: "},
        {{"check", demo, demo}, "usage: "},
        {{"--modelx", "Tarvik", "check", demo}, "unknown option --modelx"},
        {{"run", demo, "--model", "Wendal"}, "--model takes Tarvik, Pimlo or Quillet, not \"Wendal\""},
        {{"export", dir.filePath("out")}, "export needs --model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = tool(c.args);
        EXPECT_EQ(r.exit, 64);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        // Errors go to stderr alone, so a caller that reads stdout cannot take one for a result.
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The command line is refused before the store is touched: not even the export row leaves a
    // database behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("Model.db")));

    const ToolResult version = tool({"--version"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, QStringLiteral("brivel-project " BRIVEL_VERSION "\n"));
    const ToolResult help = tool({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_TRUE(help.out.contains("brivel-project demo --model M\n"));
    EXPECT_TRUE(help.out.contains("4 blocks the model lacks"));
}

// Chains two commands: what demo prints is saved and goes to check under the same model, so a
// demonstration with a block its own model lacks would exit 4 here.
TEST_F(ProjectToolTest, DemoWritesTheModelsDemonstrationThatCheckTakes) {
    for (const QString& model : {QStringLiteral("Tarvik"), QStringLiteral("Pimlo"), QStringLiteral("Quillet")}) {
        SCOPED_TRACE(model.toStdString());
        const ToolResult r = tool({"demo", "--model", model});
        EXPECT_EQ(r.exit, 0) << r.err.toStdString();
        // For a model with no demonstrations value(0) gives an empty entry instead of failing, and
        // the check below would then exit 1 on the empty text.
        EXPECT_EQ(r.out, DemoProjects::forModel(model).value(0).json);
        const ToolResult checked = tool({"check", file("demo.json", r.out), "--model", model});
        EXPECT_EQ(checked.exit, 0) << checked.err.toStdString();
        EXPECT_TRUE(checked.out.startsWith("name: obstacle avoidance\nmodel: " + model + "\n"));
    }
}

TEST_F(ProjectToolTest, FormatWritesTheFixedLayoutByteForByte) {
    // The demonstration text comes out as it went in; a text of another layout comes out laid
    // out by the writer, and that output formats to itself.
    EXPECT_EQ(tool({"format", file("a.json", kDemo)}).out, kDemo);
    // Besides its spacing, this text has two things strict JSON refuses, a // comment in front and
    // a comma after the last variable, and far leaves out isPersistent. The result must still
    // equal kDemo.
    const QString messy = QStringLiteral(
        "// saved by hand\n{ \"objName\" : \"servo sweep\", \"variables\": [ {\"name\": \"near\", \"value\": 0, "
        "\"isPersistent\": false}, {\"name\": \"far\", \"value\": \"x\"}, ], \"scripts\": [[40, 30, "
        "[[\"whenGreenFlag\"], [\"ServoAngle\", \"150\"], [\"setVar:to:\", \"near\", [\"ValueOfUltrasonic\"]], "
        "[\"stopMove\"]]]] }");
    const ToolResult r = tool({"format", file("messy.json", messy)});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), kDemo.toStdString());
    EXPECT_EQ(tool({"format", file("bad.json", "{")}).exit, 1);
}

// Follows three projects all the way round: files into the store, the store out to files, those
// files into a second store and out again. The steps build on each other: the folder holds three
// files after the first export and six after the second.
TEST_F(ProjectToolTest, ImportAndExportCopyProjectsBetweenTheStoreAndFiles) {
    // Trouble for a file name in many ways: it climbs a folder, holds separators, a quote and a
    // line break, and has letters outside Latin. The file name has to be tamed, while the name
    // inside the text stays whole.
    const QString awkward = QStringLiteral("../quote \" <angle> back\\slash\nline 中文");
    const QString longName = QStringLiteral("n").repeated(10000);
    const ToolResult in = tool({"import", "--model", "Tarvik", file("1.json", kDemo), file("2.json", project(awkward)),
                            file("3.json", project(longName))});
    EXPECT_EQ(in.exit, 0) << in.err.toStdString();
    // One line for each project stored. The line break in the awkward name would make it four if
    // that name were printed raw.
    EXPECT_EQ(in.out.count('\n'), 3);

    // As the app's save: a name already taken for the model, and "unnamed", are refused.
    const ToolResult again = tool({"import", "--model", "Tarvik", file("4.json", kDemo), file("5.json", project("unnamed"))});
    EXPECT_EQ(again.exit, 3);
    EXPECT_TRUE(again.err.contains("Project name already exists.")) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("Please name the project."));
    // Names are unique within a model, not across the store: Pimlo takes "servo sweep" though
    // Tarvik already has one.
    EXPECT_EQ(tool({"import", "--model", "Pimlo", file("6.json", project("servo sweep"))}).exit, 0);

    // The target lies one level below out, so that a name beginning with ../ which did climb would
    // show up as a file in out, where it is looked for below.
    const QString out = dir.filePath("out/inner");
    const ToolResult ex = tool({"export", "--model", "Tarvik", out});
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
    // kDemo is already in the writer's layout, so the bytes can be compared directly.
    EXPECT_EQ(read(QDir(out).filePath("servo sweep.json")), kDemo);

    // A second export never writes over the first; the files read back into another store as
    // the same projects.
    EXPECT_EQ(tool({"export", "--model", "Tarvik", out}).exit, 0);
    names = QDir(out).entryList(QDir::Files, QDir::Name);
    // Three files from each export: a name already taken gets " (2)" before .json, so nothing is
    // replaced.
    EXPECT_EQ(names.size(), 6);
    EXPECT_TRUE(names.contains("servo sweep (2).json"));
    QStringList exported;
    // The (2) copies hold the same project names inside. Importing them too would be refused as
    // names already taken, and the import below would exit 3.
    for (const QString& n : QDir(out).entryList(QDir::Files, QDir::Name))
        if (!n.contains(" (2)")) exported << QDir(out).filePath(n);
    QStringList args = {"import", "--model", "Tarvik"};
    args << exported << "--store" << dir.filePath("other.db");
    ASSERT_EQ(tool(args, false).exit, 0);
    QTemporaryDir back;
    EXPECT_EQ(tool({"export", "--model", "Tarvik", back.path(), "--store", dir.filePath("other.db")}, false).exit, 0);
    QStringList texts;
    for (const QString& n : QDir(back.path()).entryList(QDir::Files, QDir::Name)) texts << read(QDir(back.path()).filePath(n));
    EXPECT_TRUE(texts.contains(kDemo));
    bool awkwardBack = false, longBack = false;
    // Names are read from inside the texts, because the file names have been cut and cleaned and
    // cannot tell 10000 letters from 150.
    for (const QString& t : texts) {
        const QString name = JsonUtil::parse(t).value.toObject().value(u"objName").toString();
        awkwardBack = awkwardBack || name == awkward;
        longBack = longBack || name == longName;
    }
    EXPECT_TRUE(awkwardBack);
    EXPECT_TRUE(longBack);
}

TEST_F(ProjectToolTest, RunPrintsTheWireAndTheVariables) {
    const ToolResult r = tool({"run", file("a.json", kDemo), "--model", "Tarvik"});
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
    // mid(4) drops the "< 4_" and leaves the answer itself, so near must hold just what came back
    // for the ultrasonic block.
    EXPECT_EQ(lines[9], "= near " + lines[5].mid(4));
    // The same run gives the same output.
    EXPECT_EQ(tool({"run", file("a.json", kDemo), "--model", "Tarvik"}).out, r.out);

    // The } stands where a script or the closing ] belongs. The program never starts, so there is
    // no wire to print.
    const QString badFile = file("b.json", "{\"objName\": \"a\", \"scripts\": [}");
    const ToolResult bad = tool({"run", badFile, "--model", "Tarvik"});
    EXPECT_EQ(bad.exit, 1);
    EXPECT_TRUE(bad.err.startsWith(badFile + ": Bad character: }")) << bad.err.toStdString();
    EXPECT_TRUE(bad.out.isEmpty());
}

// 0.05 minutes are 3 simulated seconds. Reaching the limit is not a failure: the exit is 0 and the
// notice goes to stderr.
TEST_F(ProjectToolTest, RunStopsAForeverProgramAtTheMinutesGiven) {
    const ToolResult r = tool({"run", file("p.json", project("loop", R"([["whenGreenFlag"], ["doForever", [["TurnOffSound"]]]])")),
                           "--model", "Pimlo", "--minutes", "0.05"});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("stopped after 0.05 simulated minutes")) << r.err.toStdString();
    // Answers and variables share stdout with the sent texts, so only the sent ones are kept. More
    // than five of them show that the loop went round more than once.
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
    const QString path = file("again.json", text);
    const ToolResult r = tool({"run", path, "--model", "Tarvik", "--minutes", "5"});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // Compared whole, not with contains: a notice that the five minutes had run out would fail
    // here, so the run has to end by itself once the calling script is stopped.
    EXPECT_EQ(r.err, path + ": A script was stopped: a block you defined called itself too many times without finishing.\n");
    EXPECT_TRUE(r.out.contains(R"("N":1,"D1":0,"D2":0,"D3":0})")) << "the other script ran: " << r.out.toStdString();
}

TEST_F(ProjectToolTest, ExportWritesADamagedStoredTextAsItIsUnderItsRowName) {
    DataManager::setStorePath(dir.filePath("Model.db"));
    // The row goes in through DataManager because import refuses a text that does not parse. 2 is
    // the model id under which export finds Tarvik's projects.
    ASSERT_GT(DataManager::getInstance().addProject(ProjectRow{-1, 2, "{\"objName\": \"half", {}}, "half saved"), 0);
    DataManager::setStorePath({});

    const ToolResult r = tool({"export", "--model", "Tarvik", dir.filePath("out")});
    // One damaged text does not fail the export. Its objName cannot be read, so the file is named
    // after the row, "half saved".
    EXPECT_EQ(r.exit, 0);
    EXPECT_TRUE(r.err.contains("project 1 cannot be read; written as stored")) << r.err.toStdString();
    EXPECT_EQ(read(dir.filePath("out/half saved.json")), "{\"objName\": \"half");
}

TEST_F(ProjectToolTest, ImportIntoADamagedStoreSaysSoOnceAndSavesIntoAFreshOne) {
    file("Model.db", "not a database at all");
    const ToolResult r = tool({"import", "--model", "Tarvik", file("a.json", project("a")), file("b.json", project("b"))});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    // Two files go in but the notice comes once: the first meets the damage, and the second finds
    // the fresh store already in place.
    EXPECT_EQ(r.err.count(DataManager::damagedNotice()), 1) << r.err.toStdString();
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts).size(), 2) << r.out.toStdString();
}

TEST_F(ProjectToolTest, ImportStoresOnlyWhatOpensAgain) {
    // A script of `loops` forever loops, each in the one before, with `innermost` in the last.
    auto nested = [](int loops, const QString& innermost) {
        QString stack = QStringLiteral("[%1]").arg(innermost);
        // Wraps loops - 1 times, and the return adds the outermost loop under whenGreenFlag, so
        // loops is the full number of forever loops.
        for (int i = 1; i < loops; ++i) stack = QStringLiteral(R"([["doForever", %1]])").arg(stack);
        return project("deep", QStringLiteral(R"([["whenGreenFlag"], ["doForever", %1]])").arg(stack));
    };
    // Each loop is two levels of the text; the object, its script list and the script take three.
    const int deepest = (JsonUtil::kMaxDepth - 3) / 2;
    // In the middle row 252 loops and the earlier form with its own stack read at 3 + 504 + 4 =
    // 511, but are written at 513. It therefore exits 3, refused on saving, and not 1 like the
    // text that cannot be read at all.
    const struct {
        const char* what;
        QString text;
        int exit;
        const char* told;
    } cases[] = {
        {"loops as deep as the reader takes, a block in the innermost", nested(deepest - 1, R"(["stopMove"])"), 0, ""},
        {"an earlier form that is written two levels deeper than it reads",
         nested(deepest - 2, R"(["doForeverIf", false, [["stopMove"]]])"), 3,
         "written, the program is nested deeper than 512 lists and objects and could not be opened again"},
        {"one loop deeper than the reader takes", nested(deepest, R"(["stopMove"])"), 1,
         "Nested deeper than 512 lists and objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row names its project "deep", so a store kept from the first row would refuse the
        // second as a name already taken and hide the real reason.
        QFile::remove(dir.filePath("Model.db"));
        const ToolResult r = tool({"import", "--model", "Tarvik", file("deep.json", c.text)});
        EXPECT_EQ(r.exit, c.exit) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.told)) << r.err.left(300).toStdString();
        DataManager::setStorePath(dir.filePath("Model.db"));
        const QList<ProjectRow> rows = DataManager::getInstance().getProjectByModelId(2);
        DataManager::setStorePath({});
        // A refused text must leave no row. This is an ASSERT because rows[0] is read next.
        ASSERT_EQ(rows.size(), c.exit == 0 ? 1 : 0);
        if (c.exit == 0) {
            EXPECT_TRUE(JsonUtil::parse(rows[0].json).ok()) << "what is stored opens again";
        }
    }
}

TEST_F(ProjectToolTest, AStoreThatCannotBeOpenedIsToldWithItsFolderAndSQLitesReason) {
    // A folder stands where the database file should be, which SQLite cannot open.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Model.db"));
    const ToolResult r = tool({"import", "--model", "Tarvik", file("a.json", project("a")), file("b.json", project("b"))});
    EXPECT_EQ(r.exit, 3);
    const QString folder = QDir::toNativeSeparators(dir.path());
    EXPECT_EQ(r.err.count(QString(DataManager::cannotOpenNotice()).replace("{folder}", folder)), 1) << r.err.toStdString();
    // Each of the two files gets its own notice that it was not saved, while the trouble with the
    // store and SQLite's reason are told once for the whole run.
    EXPECT_EQ(r.err.count(QString(DataManager::cannotSaveNotice()).replace("{folder}", folder)), 2);
    EXPECT_EQ(r.err.count(dir.filePath("Model.db") + ": cannot open the store"), 1) << "the reason, once";
    EXPECT_TRUE(r.err.contains("unable to open database file"));
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(ProjectToolTest, ImportStoresNothingTheAppWouldHaveToPatchOrItsNameFieldRefuses) {
    // Slashes, percent signs and quotes are awkward in a file name but allowed in a project name.
    // This file goes along in each row to show that one refusal does not stop the rest.
    const QString plain = file("ok.json", project("robot dance #2 (a/b) 100% \"quoted\""));
    // Only the characters the name field refuses stop a name: it is the app's own rule.
    QStringList names;
    for (const QChar c : CodingScreen::REFUSED_NAME_CHARACTERS) names << QStringLiteral("dance ") + c + "2";
    // Needed before names[0] is used below; the refused.json row also relies on the first refused
    // character being the single quote.
    ASSERT_EQ(names.size(), 7);
    // In the two.json row the name a[b]'c[ holds [ twice but is told as [ ] ', each refused
    // character once.
    const struct {
        QString path;
        int exit;
        QString err;
    } cases[] = {
        {file("foreign.json", project("f", R"([["whenGreenFlag"], ["isPickUp"]])")), 4,
         "foreign.json: 1 block entries are not Tarvik blocks\n"},
        {file("shape.json", project("s", R"([["whenGreenFlag"], 7])")), 2,
         "shape.json: 1 block entries cannot be read as blocks\n"},
        {file("unnamed.json", project("unnamed")), 3, "unnamed.json: Please name the project.\n"},
        {file("empty.json", project("")), 3, "empty.json: Please name the project.\n"},
        {file("refused.json", project(names[0])), 3,
         "refused.json: the name holds ', which the project name field refuses\n"},
        {file("two.json", project("a[b]'c[")), 3, "two.json: the name holds [ ] ', which the project name field refuses\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A store for each row, since the good file would be refused as a name already taken the
        // second time.
        const QString store = c.path + ".db";
        const ToolResult r = tool({"import", "--model", "Tarvik", c.path, plain, "--store", store}, false);
        EXPECT_EQ(r.exit, c.exit);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        // A file the app would have to patch is refused as a whole.
        EXPECT_EQ(r.err.endsWith(": not imported\n"), c.exit != 3) << r.err.toStdString();
        // The good file beside it goes in, and nothing else does.
        EXPECT_EQ(r.out, QStringLiteral("1 %1\n").arg(plain));
        const QString out = c.path + ".out";
        EXPECT_EQ(tool({"export", "--model", "Tarvik", out, "--store", store}, false).exit, 0);
        EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 1);
    }
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(tool({"import", "--model", "Tarvik", file("n.json", project(name))}).exit, 3);
    }
    // Without them, the same name goes in.
    EXPECT_EQ(tool({"import", "--model", "Tarvik", file("n.json", project("dance 2"))}).exit, 0);
}

TEST_F(ProjectToolTest, ExportOnlyReadsTheStoreAndLeavesAFileItCannotReadAsItIs) {
    const QByteArray garbage("not a database at all");
    const struct {
        const char* name;
        bool folder;
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"garbage.db", false, garbage, "file is not a database"},
        {"missing.db", false, {}, "there is no such file"},
        {"folder.db", true, {}, "it is not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString store = dir.filePath(c.name);
        // missing.db is neither a folder nor has bytes, so nothing is made for it.
        if (c.folder) ASSERT_TRUE(QDir(dir.path()).mkdir(c.name));
        else if (!c.bytes.isEmpty()) file(c.name, QString::fromLatin1(c.bytes));
        // Taken after the bad store is put down and before the export, so that the comparison
        // below shows only what the export did.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const ToolResult r = tool({"export", "--model", "Tarvik", dir.filePath("out"), "--store", store}, false);
        EXPECT_EQ(r.exit, 1);
        EXPECT_TRUE(r.err.startsWith(store + ": the project store cannot be read (")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("; it is left as it is\n"));
        // Nothing moved aside, nothing made: not the store, not the folder to export to.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        if (!c.folder && !c.bytes.isEmpty()) {
            EXPECT_EQ(read(store).toLatin1(), c.bytes);
        }
    }

    // A store of the app's: read as it is, and unchanged by it.
    ASSERT_EQ(tool({"import", "--model", "Pimlo", file("p.json", project("p"))}).exit, 0);
    // Only Pimlo has a project in this store, so it serves both the export that finds nothing and
    // the one that finds something. Its bytes are compared after both.
    const QByteArray stored = read(dir.filePath("Model.db")).toLatin1();
    // Having no projects for the model is an answer, not an error: exit 0, a note on stderr, and
    // not even the target folder is made.
    const ToolResult none = tool({"export", "--model", "Tarvik", dir.filePath("out")});
    EXPECT_EQ(none.exit, 0);
    EXPECT_EQ(none.err, dir.filePath("Model.db") + ": the store holds no Tarvik projects; nothing was written\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("out")));
    const ToolResult some = tool({"export", "--model", "Pimlo", dir.filePath("out")});
    EXPECT_EQ(some.exit, 0) << some.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("out/p.json")));
    EXPECT_EQ(read(dir.filePath("Model.db")).toLatin1(), stored);
}

TEST_F(ProjectToolTest, AHugeUnreadableTextIsQuotedOnlyAroundTheError) {
    // Each repeat is 14 characters, so 700,000 stand before the error and as many after it.
    const QString blocks = QStringLiteral(", [\"stopMove\"]").repeated(50000);
    QString text = QStringLiteral("{\"objName\": \"big\", \"scripts\": [[0, 0, [[\"whenGreenFlag\"]") + blocks;
    // A space comes first at size(), so the o of oops, found where a comma or ] is due, is at
    // size() + 1 counted from 0.
    const qsizetype at = text.size() + 1;
    text += QStringLiteral(" oops") + blocks + QStringLiteral("]]]}");
    const QString path = file("big.json", text);
    // The window takes kErrorContext characters before the error and as many from the error on,
    // with dots on both sides for what is left out.
    const QString quoted = text.mid(at - JsonUtil::kErrorContext, 2 * JsonUtil::kErrorContext);
    // The message is the same for all three, since reading fails before the commands go their own
    // ways.
    for (const char* command : {"check", "format", "run"}) {
        SCOPED_TRACE(command);
        const ToolResult r = tool({command, path, "--model", "Tarvik"});
        EXPECT_EQ(r.exit, 1);
        EXPECT_EQ(r.err, QStringLiteral("%1: Bad array syntax [pos=%2] in ...%3...\n").arg(path).arg(at).arg(quoted));
        EXPECT_TRUE(r.out.isEmpty());
    }
}
