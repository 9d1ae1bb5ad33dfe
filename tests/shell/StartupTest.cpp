/*
 * Runs the application's start frame by frame and checks what is visible at each stage: sheet
 * loading, the startApp event, the first scene. The tool under test reports its state, while the
 * tests read asset loading, events and screen size from the process-wide Globals. The loading
 * speed is set after begin() and before the first step, which decides whether a splash appears at
 * all. Further tests cover load progress, log format, one-time set-up, the frame clock in the
 * background and the progress bar's ratio.
 */
#include <QRegularExpression>

#include "AppTest.h"
#include "base/FrameClock.h"
#include "display/assets/AssetManager.h"
#include "display/stage/Quad.h"
#include "display/stage/Stage.h"
#include "app/BrivelBleTool.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "display/ProgressBar.h"
#include "app/Root.h"

namespace {
struct LogCapture {
    // The sink holds a pointer to this object, so a LogCapture has to stay where it was built: a
    // copy would leave the sink writing to the first one's list.
    LogCapture() {
        old = DebugLog::setSink([this](const QString& l) { lines << l; });
    }
    // Puts back the sink that setSink returned, so that no later log line is written to the
    // destroyed list.
    ~LogCapture() { DebugLog::setSink(old); }
    QStringList lines;
    DebugLog::Sink old;
};
}  // namespace

class StartupTest : public AppTest {};

TEST_F(StartupTest, SplashAndBarShowWhileTheSheetLoadsThenTheFirstScene) {
    BrivelBleTool tool(QSize(2340, 1080), 400);
    tool.begin();
    Globals::ASSET->setFilesPerStep(10);  // a sheet that takes frames to load
    EXPECT_EQ(tool.state(), BrivelBleTool::State::SheetLoading);
    // 1080 pixels of height map to 360 units, a factor of 3, and 2340 / 3 gives the 780 units of
    // width.
    EXPECT_DOUBLE_EQ(Globals::ScreenWidth, 780);
    EXPECT_DOUBLE_EQ(Globals::ScreenHeight, 360);
    EXPECT_EQ(Globals::scaleFactor, 2);
    EXPECT_TRUE(Globals::haveNotch);
    EXPECT_EQ(tool.stage()->viewPort(), QRectF(0, 0, 2340, 1080));
    EXPECT_EQ(tool.splash(), nullptr) << "the logo decodes in a later frame";

    // What the screen shows when "startApp" goes out (Root's listener came first).
    bool sawStart = false;
    // The listener refers to locals of this test, so the event has to go out while they are alive;
    // the loop below drives it.
    Globals::dispatcher.addEventListener(Root::START_APP, [&](Event&) {
        sawStart = true;
        EXPECT_NE(tool.root()->activeScene(), nullptr);
        // A failing ASSERT leaves only this lambda. It keeps the lines below from using a null
        // splash or bar, but the test itself goes on.
        ASSERT_NE(tool.splash(), nullptr);
        ASSERT_NE(tool.progressBar(), nullptr);
        EXPECT_DOUBLE_EQ(tool.progressBar()->ratio(), 1);
        const QRectF splash = tool.splash()->bounds();
        EXPECT_NEAR(splash.height(), 360, 1e-9);
        EXPECT_DOUBLE_EQ(splash.top(), 0);
        // trunc rounds towards zero, which matters for a splash wider than the screen: a width of
        // 801 gives -10.5 and so a left edge of -10, where floor would give -11.
        EXPECT_DOUBLE_EQ(splash.left(), std::trunc((780 - splash.width()) / 2));
        // For a bar 175 wide this is x = 302.5 and y = 324.
        EXPECT_EQ(tool.progressBar()->pos(), QPointF((780 - 175) / 2.0, 360 * 0.9));
        // The bar is drawn above the splash on the overlay layer.
        EXPECT_GT(tool.stage()->overlayLayer()->getChildIndex(tool.progressBar()),
                  tool.stage()->overlayLayer()->getChildIndex(tool.splash()));
    });
    // At most 600 steps, so a start that hangs fails at the next line instead of blocking the run.
    for (int i = 0; i < 600 && tool.state() != BrivelBleTool::State::Started; ++i) AppDriver::step(1);
    ASSERT_EQ(tool.state(), BrivelBleTool::State::Started);
    EXPECT_TRUE(sawStart);
    // Splash and bar are deleted later rather than on the spot; the pointers and the layer are
    // checked once those deletions have run.
    AppDriver::flushDeletes();
    EXPECT_EQ(tool.splash(), nullptr);
    EXPECT_EQ(tool.progressBar(), nullptr);
    EXPECT_EQ(tool.stage()->overlayLayer()->numChildren(), 0);
}

TEST_F(StartupTest, ASheetReadyInItsFirstFrameNeedsNoSplash) {
    LogCapture log;
    BrivelBleTool tool(QSize(1334, 750), 326);
    tool.begin();
    // Enough files per step for the whole sheet to load in the first one, before a logo could be
    // shown.
    Globals::ASSET->setFilesPerStep(100000);
    bool sawStart = false;
    Globals::dispatcher.addEventListener(Root::START_APP, [&](Event&) {
        sawStart = true;
        EXPECT_EQ(tool.splash(), nullptr);
        EXPECT_EQ(tool.progressBar(), nullptr);
        EXPECT_EQ(tool.stage()->overlayLayer()->numChildren(), 0);
    });
    AppDriver::step(1);
    EXPECT_EQ(tool.state(), BrivelBleTool::State::Started);
    EXPECT_TRUE(sawStart);
    // Ten more frames give a logo that finishes decoding late the chance to show up wrongly.
    AppDriver::step(10);
    EXPECT_EQ(tool.splash(), nullptr);
    EXPECT_TRUE(log.lines.filter("no splash: the sheet was ready first").size() == 1);
}

TEST_F(StartupTest, ProgressReportsAreFractionsEndingInExactlyOne) {
    // No tool is begun here, so the test supplies the manager itself and has to delete it and
    // reset the global at the end.
    Globals::ASSET = new AssetManager(1);
    QList<double> reports;
    Globals::ASSET->enqueue(QStringLiteral(BRIVEL_BIN_DIR "/assets/images/x1/UI"));
    Globals::ASSET->loadQueue([&](double f) { reports << f; });
    for (int i = 0; i < 600 && Globals::ASSET->isLoading(); ++i) AppDriver::step(1);
    ASSERT_FALSE(reports.isEmpty());
    // Compared exactly, not within a tolerance, so that a receiver may test for 1.0 to see the
    // end.
    EXPECT_EQ(reports.last(), 1.0);
    for (int i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]);
    EXPECT_TRUE(Globals::ASSET->hasByteArray("UI"));
    EXPECT_FALSE(Globals::ASSET->getTexture("DialogNormal").isNull());
    delete Globals::ASSET;
    Globals::ASSET = nullptr;
}

TEST_F(StartupTest, DebugLogShowsStartUpInTheLoggerFormat) {
    LogCapture log;
    startApp();
    // Captures the class name between the square brackets; lines in another form are skipped below
    // and do not fail the test.
    const QRegularExpression line(R"(^\d{1,4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3} \[(\w+)\] - .+$)");
    QStringList classes;
    for (const QString& l : log.lines) {
        const auto m = line.match(l);
        if (m.hasMatch()) classes << m.captured(1);
    }
    EXPECT_TRUE(classes.contains("Globals"));
    EXPECT_TRUE(classes.contains("BrivelBleTool"));
    EXPECT_TRUE(classes.contains("Root"));
}

TEST_F(StartupTest, GlobalInitialisationRunsOnce) {
    int handled = 0;
    // A plain QObject is enough, since initialize is only given a stage that is not null.
    QObject stage;
    Globals::initialize(nullptr, [&] { ++handled; });  // no stage yet: waits
    EXPECT_FALSE(Globals::initialized());
    Globals::initialize(&stage, [&] { ++handled; });
    Globals::initialize(&stage, [&] { ++handled; });
    EXPECT_TRUE(Globals::initialized());
    // Three calls, one callback: the call without a stage does not use up the initialisation, and
    // the repeated call does nothing.
    EXPECT_EQ(handled, 1);
    EXPECT_NE(Globals::bleControl, nullptr);
}

TEST_F(StartupTest, BackgroundStopsTheFrameClockAndForegroundRestartsIt) {
    startApp();
    BrivelBleTool* tool = app().tool();
    int fired = 0;
    FrameClock::shared().callLater(0.1, [&] { ++fired; });
    const qint64 before = FrameClock::shared().now();
    tool->deactivate();
    EXPECT_FALSE(FrameClock::shared().isRunning());
    // Fifty times the delay of the pending call, so it would certainly have fired had the clock
    // kept counting.
    AppDriver::stepSeconds(5);
    EXPECT_EQ(fired, 0);
    // The clock's time stands still too, so time spent in the background does not count towards
    // delays.
    EXPECT_EQ(FrameClock::shared().now(), before);
    tool->activate();
    AppDriver::stepSeconds(0.2);
    EXPECT_EQ(fired, 1);
}

TEST(ProgressBarTest, RatioIsClampedAndScalesTheBarFromItsLeftEdge) {
    ProgressBar bar(175, 20);
    const struct {
        double in, out;
    } cases[] = {{-0.5, 0}, {0, 0}, {0.25, 0.25}, {1, 1}, {7, 1}};
    for (const auto& c : cases) {
        bar.setRatio(c.in);
        EXPECT_DOUBLE_EQ(bar.ratio(), c.out);
        EXPECT_DOUBLE_EQ(bar.bar()->scaleX(), c.out);
    }
    // Read after the scale has gone through 0, 0.25 and 1: the position has not moved, so the bar
    // grows from its left edge.
    EXPECT_EQ(bar.bar()->pos(), QPointF(4, 4));  // inset = height x 0.2
}
