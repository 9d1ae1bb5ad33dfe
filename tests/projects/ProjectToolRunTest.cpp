// brivel-project run ends by its simulated minutes whatever the program does, a warp procedure
// included: a run that does not end fails here by the test's time limit.
#include <QRegularExpression>

#include "ProjectToolFixture.h"

namespace {

// A green-flag script that calls "spin" and then sets "done" to 1, and "spin" itself, run
// without screen refresh when `warp`.
QString spinning(const QString& body, bool warp) {
    return QStringLiteral(R"({"objName": "spin", "variables": [{"name": "done", "value": 0, "isPersistent": false}],
        "scripts": [[0, 0, [["procDef", "spin", [], [], %1], %2]],
                    [0, 200, [["whenGreenFlag"], ["call", "spin"], ["setVar:to:", "done", 1]]]]})")
        .arg(warp ? "true" : "false", body);
}

QStringList sent(const ToolResult& r) { return r.out.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^> ")); }

}  // namespace

TEST_F(ProjectToolTest, RunEndsByItsMinutesWhateverAWarpProcedureHolds) {
    const struct {
        const char* what;
        const char* body;
        const char* minutes;
        bool stopped;
    } cases[] = {
        {"a wait longer than the run", R"(["wait:elapsed:from:", 3600])", "0.05", true},
        {"a wait within the run", R"(["wait:elapsed:from:", 1])", "0.05", false},
        {"the same wait, longer than the run", R"(["wait:elapsed:from:", 1])", "0.01", true},
        {"a robot block for ever", R"(["doForever", [["stopMove"]]])", "0.05", true},
        {"a loop for ever", R"(["doForever", [["changeVar:by:", "done", -1]]])", "0.05", true},
        {"waits and robot blocks for ever", R"(["doForever", [["wait:elapsed:from:", 0.5], ["stopMove"]]])", "0.05",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolResult r = tool({"run", file("warp.json", spinning(c.body, true)), "--model", "Tarvik", "--minutes", c.minutes});
        EXPECT_EQ(r.exit, 0) << r.err.toStdString();
        EXPECT_EQ(r.err.contains(QStringLiteral("stopped after %1 simulated minutes").arg(c.minutes)), c.stopped)
            << r.err.toStdString();
        // A program that ended got past its call.
        EXPECT_EQ(r.out.endsWith("= done 1\n"), !c.stopped) << r.out.toStdString();
        const QStringList wire = sent(r);
        ASSERT_FALSE(wire.isEmpty());
        // Tarvik's run-start and stop command are one text: a stopped run ends with it.
        EXPECT_EQ(wire.count(wire.first()), c.stopped ? 2 : 1) << r.out.toStdString();
        // Waits and the robot's replies keep their pace under warp: the robot gets what it gets
        // without warp.
        const ToolResult plain =
            tool({"run", file("plain.json", spinning(c.body, false)), "--model", "Tarvik", "--minutes", c.minutes});
        EXPECT_EQ(wire, sent(plain)) << r.out.toStdString() << plain.out.toStdString();
    }
}

TEST_F(ProjectToolTest, RunRefusesMinutesItCannotKeepTo) {
    const QString quick = file("quick.json", kDemo);
    for (const char* minutes : {"0", "-1", "nan", "inf", "1e15", "10080.5", "ten"}) {
        SCOPED_TRACE(minutes);
        const ToolResult r = tool({"run", quick, "--model", "Tarvik", "--minutes", minutes});
        EXPECT_EQ(r.exit, 64);
        EXPECT_EQ(r.err, QStringLiteral("--minutes takes a number of simulated minutes above 0 and at most 10080 (a "
                                        "week), not \"%1\"\n")
                             .arg(minutes));
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A week is fine, and a run of a moment gets a frame at least.
    EXPECT_EQ(tool({"run", quick, "--model", "Tarvik", "--minutes", "10080"}).exit, 0);
    const ToolResult brief = tool({"run", quick, "--model", "Tarvik", "--minutes", "1e-9"});
    EXPECT_EQ(brief.exit, 0);
    EXPECT_TRUE(brief.err.contains("stopped after 1e-09 simulated minutes")) << brief.err.toStdString();
}

TEST_F(ProjectToolTest, RunKeepsAnAppFramesPaceAndEndsWithTheProgram) {
    // A million passes of a loop without waits: an app frame's work per frame, so the run ends
    // within its default minutes, and as soon as the program does.
    const ToolResult r = tool({"run",
                               file("million.json", project("million", R"([["whenGreenFlag"],
                                   ["doRepeat", 1000000, [["changeVar:by:", "v", 1]]], ["stopMove"]])")),
                               "--model", "Tarvik"});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("= v 1000000\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(R"("N":1,"D1":0,"D2":0,"D3":0})")) << "the block after the loop ran";
}

TEST_F(ProjectToolTest, RunsOfAProjectThatTimesItsStepsPrintTheSameLines) {
    // Waits of several lengths, replies of the robot, a busy loop beside them and a procedure
    // without screen refresh that waits: what each run prints is fixed by the project alone.
    const QString text = QStringLiteral(R"({"objName": "timed", "scripts": [
        [0, 0, [["procDef", "pause", [], [], true], ["wait:elapsed:from:", 0.3], ["changeVar:by:", "paused", 1]]],
        [0, 100, [["whenGreenFlag"], ["doRepeat", 4, [["wait:elapsed:from:", 0.07], ["ServoAngle", 90],
                  ["setVar:to:", "near", ["ValueOfUltrasonic"]], ["call", "pause"]]]]],
        [0, 300, [["whenGreenFlag"], ["doRepeat", 300000, [["changeVar:by:", "busy", 1]]],
                  ["setVar:to:", "when", "busy done"], ["stopMove"]]],
        [0, 500, [["whenGreenFlag"], ["doUntil", ["=", ["readVariable", "paused"], 4],
                  [["changeVar:by:", "frames", 1], ["wait:elapsed:from:", 0.016]]]]]]})");
    const QString path = file("timed.json", text);
    const ToolResult first = tool({"run", path, "--model", "Tarvik"});
    EXPECT_EQ(first.exit, 0) << first.err.toStdString();
    EXPECT_TRUE(first.err.isEmpty()) << first.err.toStdString();
    EXPECT_GT(sent(first).size(), 8) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains("= paused 4\n")) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains("= busy 300000\n")) << first.out.toStdString();
    for (int run = 0; run < 2; ++run) EXPECT_EQ(tool({"run", path, "--model", "Tarvik"}).out, first.out);
}
