// The message log: what the link sends and takes, in order and bounded, on screen with pause
// and scrolling, and written out as a file, with the virtual robots and with a real link.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "WorldFixture.h"
#include "ScriptedCentral.h"
#include "base/Platform.h"
#include "display/stage/TextField.h"
#include "link/MessageLog.h"

namespace {
// Tests the log at three levels: a bare MessageLog with a fixed clock, the log fed by a virtual
// robot's link and shown in the panel, and the app on a scripted central in place of a radio. In
// the app tests a text written to the link lands in the overlay's log, and the panel's view shows
// lines taken from it; pausing holds the view, not the recording. Connecting already adds lines,
// so the tests compare from a known sequence number or look only at the last lines.
QStringList textsOf(const MessageLog& log) {
    QStringList out;
    for (const MessageLog::Line& l : log.lines()) out << l.text;
    return out;
}
}  // namespace

TEST(MessageLogTest, KeepsTheNewestLinesNumberedOnAndOneLineEach) {
    MessageLog log;
    log.setClock([] { return QDateTime(QDate(2026, 12, 24), QTime(9, 4, 7, 45)); });
    // With 250 lines too many, the oldest 250 drop out and the front line is number 251. Sequence
    // numbers count every line ever added, so dropping lines never renumbers those that stay.
    const int n = MessageLog::maxLines + 250;
    for (int i = 1; i <= n; ++i) log.add(MessageLog::Kind::Sent, QString::number(i));
    ASSERT_EQ(int(log.lines().size()), MessageLog::maxLines);
    EXPECT_EQ(log.lines().back().text, QString::number(n)) << "newest last";
    EXPECT_EQ(log.lines().front().text, QString::number(n - MessageLog::maxLines + 1));
    EXPECT_EQ(log.lastSeq(), quint64(n));
    EXPECT_EQ(log.lines().front().seq, quint64(n - MessageLog::maxLines + 1));
    EXPECT_EQ(MessageLog::format(log.lines().back()), "09:04:07.045  > " + QString::number(n));

    struct Case {
        QString in, out;
    };
    // Control characters become visible escapes, so a text holding a line break still takes one
    // line on screen and in the exported file. Printable text outside ASCII stays as it is.
    const Case cases[] = {
        {"a\nb", "a\\nb"}, {"x\r\ny", "x\\r\\ny"}, {"t\tab", "t\\tab"}, {QString("bell") + QChar(7), "bell\\x07"},
        {QString::fromUtf8("前进"), QString::fromUtf8("前进")},
    };
    for (const Case& c : cases) {
        log.add(MessageLog::Kind::Received, c.in);
        EXPECT_EQ(log.lines().back().text, c.out) << c.in.toStdString();
    }
    log.add(MessageLog::Kind::Sent, QString(5000, 'x'));
    // The extra 1 is the ellipsis, a single character put after maxTextLength characters of the
    // text.
    EXPECT_EQ(log.lines().back().text.size(), MessageLog::maxTextLength + 1) << "cut, with an ellipsis";
}

TEST(MessageLogTest, ExportWritesEveryKeptLineAndSaysWhereOrThatItFailed) {
    QTemporaryDir dir;
    MessageLog log;
    log.setClock([] { return QDateTime(QDate(2026, 12, 24), QTime(13, 5, 9)); });
    log.add(MessageLog::Kind::Sent, R"({"N":5})");
    log.add(MessageLog::Kind::Received, "{1_ok}");
    // The docs folder does not exist yet, so the export has to make it. The file name takes its
    // date and time from the log's clock, which is why the clock is fixed here.
    const QString path = log.exportTo(dir.filePath("docs"));
    EXPECT_EQ(path, QDir(dir.filePath("docs")).filePath("brivel-log-20261224-130509.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "13:05:09.000  > {\"N\":5}\n13:05:09.000  < {1_ok}\n");

    // A plain file under the folder's name makes creating the folder impossible; the empty path is
    // the only sign of failure the caller gets.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(log.exportTo(dir.filePath("file")).isEmpty()) << "a file where the folder should be";
}

class MessageLogAppTest : public WorldFixture {
protected:
    // The documents folder is set through a static call and outlives the test, so it is put back
    // here. TearDown runs even when an ASSERT ends the test early, which a reset at the end of the
    // test body would miss.
    void TearDown() override {
        Platform::setDocumentsDir(QString());
        WorldFixture::TearDown();
    }
};

TEST_F(MessageLogAppTest, TheLogShowsTheTextsAndRepliesInOrderNewestAtTheBottom) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    app().tap(panel->tabButton(WorldPanel::Tab::Log));
    // Marks where the connection's own lines end; only lines with a higher number are compared
    // below.
    const quint64 before = overlay->log().lastSeq();
    send(R"({"N":6,"D1":45})", 0.1);
    send(R"({"H":4,"N":21,"D1":2})");
    send(R"({"N":5})");
    // The time takes 12 characters and two spaces follow, so mid(14) leaves the direction sign and
    // the text: "09:04:07.045  > 5" gives "> 5".
    QStringList got;
    for (const MessageLog::Line& l : overlay->log().lines())
        if (l.seq > before) got << MessageLog::format(l).mid(14);
    // The robot has not moved since it replied, so the distance the view gives now is still the
    // one in the reply.
    const QString distance = QString::number(panel->worldView()->shownDistanceCm());
    EXPECT_EQ(got, QStringList({R"(> {"N":6,"D1":45})", R"(> {"H":4,"N":21,"D1":2})", "< {4_" + distance + "}",
                                R"(> {"N":5})"}));
    const QStringList shown = panel->logView()->shownLines();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.back().endsWith(R"(> {"N":5})")) << shown.back().toStdString();
    EXPECT_TRUE(shown.front().contains("Connected to HC-08 Tarvik")) << "the link's start is noted";
}

TEST_F(MessageLogAppTest, PauseHoldsTheLinesShownWhileTheLogGoesOn) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    app().tap(panel->tabButton(WorldPanel::Tab::Log));
    send("{\"N\":5}");
    LogView* view = panel->logView();
    const QStringList held = view->shownLines();
    app().tap(panel->pauseButton());
    ASSERT_TRUE(view->paused());
    // D2 counts from 0 to 29, so the last characters of a line tell which of the texts it is.
    for (int i = 0; i < 30; ++i) send(QStringLiteral(R"({"N":2,"D1":3,"D2":%1})").arg(i), 0.1);
    EXPECT_EQ(view->shownLines(), held);
    EXPECT_EQ(textsOf(overlay->log()).back(), R"({"N":2,"D1":3,"D2":29})") << "recorded all the same";
    app().tap(panel->pauseButton());
    EXPECT_FALSE(view->paused());
    EXPECT_TRUE(view->shownLines().back().endsWith(R"({"N":2,"D1":3,"D2":29})"));

    // A finger pulling down shows older lines, and holds them.
    const QPointF mid = view->mapToScene(view->boundingRect().center());
    // Five and a half line heights scroll back five whole lines, so the bottom line goes from 29
    // to 24. This relies on each of these texts taking one line and getting no reply.
    app().drag(mid, mid + QPointF(0, view->lineHeight() * 5.5), 6);
    EXPECT_TRUE(view->paused());
    EXPECT_TRUE(view->shownLines().back().endsWith(R"({"N":2,"D1":3,"D2":24})")) << view->shownLines().back().toStdString();
}

TEST_F(MessageLogAppTest, ExportSavesTheLogInTheDocumentsFolderAndSaysWhere) {
    QTemporaryDir docs;
    Platform::setDocumentsDir(docs.path());
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    app().tap(panel->tabButton(WorldPanel::Tab::Log));
    send(R"({"N":5})");
    app().tap(panel->exportButton());
    const QStringList files = QDir(docs.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile f(QDir(docs.path()).filePath(files.front()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The log is read after the export, so this also holds the export to adding no line of its
    // own.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), overlay->log().text());
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_TRUE(Notify::getInstance().messageText().contains(f.fileName())) << Notify::getInstance().messageText().toStdString();
    EXPECT_FALSE(Notify::getInstance().isWarning());
    // The first notice has to be gone, or the isShown check further down would pass on it without
    // a second one appearing.
    Notify::getInstance().hideNotify();
    step();

    // Where no folder can be made, the user hears that it failed.
    const QString blocked = QDir(docs.path()).filePath("not-a-folder");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Platform::setDocumentsDir(blocked);
    app().tap(panel->exportButton());
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_TRUE(Notify::getInstance().isWarning());
    EXPECT_EQ(Notify::getInstance().messageText(), "The message log could not be saved.");
}

TEST_F(MessageLogAppTest, ARealRobotGetsTheLogAloneWithWhatGoesBothWays) {
    auto* central = new ScriptedCentral;
    // Set before startApp, so that the controller the app uses is built on the scripted central.
    // The test keeps the raw pointer to play the radio's part later.
    Globals::makeController = [central] { return new Controller(central); };
    startApp();
    overlay = overlayOf(app());
    ASSERT_NE(overlay, nullptr);
    // Counted before the panel opens; the log tab must leave the number unchanged, as it needs no
    // frames.
    const int idle = FrameClock::shared().frameHandlerCount();
    Controller* link = Globals::bleControl;
    const BleDevice module{QStringLiteral("AA:BB"), QStringLiteral("HC-08")};
    link->setup();
    link->connect_peripheral(module);
    // The reports follow the order of a real connection: connected, then services, then the
    // characteristics of the service found. The corner button is checked only after the last of
    // them.
    central->reportConnected(module);
    central->reportServices(module, {QStringLiteral("ffe0")});
    central->reportCharacteristics(module, QStringLiteral("ffe0"), {QStringLiteral("ffe1")});
    ASSERT_TRUE(overlay->openButton()->isVisible());

    WorldPanel* panel = openPanel();
    EXPECT_EQ(panel->tab(), WorldPanel::Tab::Log);
    EXPECT_FALSE(panel->tabButton(WorldPanel::Tab::World)->isVisible());
    EXPECT_EQ(FrameClock::shared().frameHandlerCount(), idle);
    app().tap(panel->tabButton(WorldPanel::Tab::World));
    EXPECT_EQ(panel->tab(), WorldPanel::Tab::Log) << "there is no world to turn to";

    link->writeCharacteristic("hello robot");
    // The closing brace ends a frame, so the first piece has to wait for the second. Logging each
    // notification by itself would give two lines and push the sent text out of the second-last
    // place.
    central->notify(module, "{ok");
    central->notify(module, "}");
    const QStringList shown = panel->logView()->shownLines();
    ASSERT_GE(shown.size(), 2);
    EXPECT_TRUE(shown[shown.size() - 2].endsWith("> hello robot"));
    EXPECT_TRUE(shown.back().endsWith("< {ok}")) << "one frame from two notifications";
}
