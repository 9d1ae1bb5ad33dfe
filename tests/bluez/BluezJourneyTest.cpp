// The app as `--real-ble` runs it, against the mock BlueZ: from the home screen to the Tarvik
// remote, connected by holding the module close, driven with the knob; the module records the
// texts. And a block program on the radio, whose sensor block waits for the robot's reply.
#include "BluezFixture.h"
#include <QProcess>

#include "TargetProgram.h"

#include "screens/menus/CardCarousel.h"
#include "menus/CardTouches.h"
#include "screens/menus/FunMenu.h"
#include "screens/menus/Menu.h"
#include "screens/remote/JoyStick.h"
#include "screens/remote/RemoteControl.h"
#include "screens/remote/TarvikJoyStick.h"
#include "display/ui/Button.h"
#include "link/ProjectRunner.h"
#include "display/Notify.h"
#include "app/RadioModule.h"
#include "app/Root.h"

namespace {
// The texts in what the module took, one per closing brace (the Tarvik texts nest none).
QStringList textsIn(const QByteArray& bytes) {
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '}') {
            out << QString::fromUtf8(bytes.mid(start, i + 1 - start));
            start = i + 1;
        }
    return out;
}
}  // namespace

TEST_F(BluezTest, TheTarvikRemoteDrivesARobotOnTheRadio) {
    mock.addModule("HC-08", kHcAddress, -40);
    startRadioApp();
    step(20);
    auto* menu = qobject_cast<Menu*>(app().activeScene());
    ASSERT_NE(menu, nullptr);
    app().tap(visiblePointOf(menu->carousel()->cardAt(0)));
    stepSeconds(0.6);
    auto* fun = qobject_cast<FunMenu*>(app().activeScene());
    ASSERT_NE(fun, nullptr);
    ASSERT_EQ(Globals::currentDevive, Globals::tarvik);
    Notify& notify = Notify::getInstance();
    if (notify.isShown()) app().tap(notify.okButton());  // the Tarvik tip of the first visit

    app().tap(visiblePointOf(fun->carousel()->cardAt(0)));
    stepSeconds(0.6);
    auto* remote = qobject_cast<RemoteControl*>(app().activeScene());
    ASSERT_NE(remote, nullptr);
    auto* screen = qobject_cast<TarvikJoyStick*>(remote->screen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(notify.isShown()) << "no robot yet: the remote asks to connect";
    app().tap(notify.okButton());
    ASSERT_NE(app().root()->connectionOverlay(), nullptr);

    // The module is held close: the overlay connects it by itself and goes.
    for (int i = 0; i < 200 && !mock.isNotifying(kHcAddress); ++i) step();
    ASSERT_TRUE(mock.isNotifying(kHcAddress));
    AppDriver::flushDeletes();
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
    EXPECT_TRUE(Globals::bleIsConnect);
    EXPECT_TRUE(mock.journalTexts().contains("Connect " + kHcAddress));
    mock.forgetRecords();

    // The knob pushed straight up, a little every 32 ms.
    const QPointF start = AppDriver::centreOf(screen->joyStick()->stick());
    app().press(start);
    for (int i = 1; i <= 12; ++i) {
        step(2);
        app().move(start + QPointF(0, -12.0 * i));
    }
    stepSeconds(0.5);
    const QStringList driving = textsIn(mock.received(kHcAddress));
    ASSERT_FALSE(driving.isEmpty());
    for (const QString& t : driving) EXPECT_TRUE(t.startsWith(R"({"N":2,"D1":3,)")) << t.toStdString();
    for (const MockBluez::Write& w : mock.writes()) EXPECT_TRUE(w.taken) << w.bytes.toStdString();

    // Let go: the release text follows once.
    mock.forgetRecords();
    app().release(start + QPointF(0, -144));
    stepSeconds(0.5);
    EXPECT_EQ(textsIn(mock.received(kHcAddress)), QStringList({R"({"N":2,"D1":5,"D2":0})"}));
}

// The app itself loads the radio module from beside it: chosen, or taken for the adapter BlueZ has.
TEST_F(BluezTest, TheAppStartedForTheRadioFindsTheAdapter) {
    const struct {
        QStringList args;
        const char* line;
    } cases[] = {
        {{"--real-ble", "--quit-after-start"}, "BLE backend: the Bluetooth radio (chosen on the command line)"},
        {{"--quit-after-start"}, "BLE backend: the Bluetooth radio (Bluetooth adapter found)"},
    };
    for (const auto& c : cases) {
        const int before = mock.callsReceived();
        QProcess tool;
        TargetProgram::prepare(tool, QStringLiteral(BRIVEL_BIN_DIR "/BrivelBleTool"), c.args);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", storage_->path());
        env.insert("XDG_DATA_HOME", storage_->path());
        env.insert("XDG_CONFIG_HOME", storage_->path());
        tool.setProcessEnvironment(env);
        tool.start();
        ASSERT_TRUE(tool.waitForFinished(120000)) << "the app never quit";
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        EXPECT_TRUE(out.startsWith(c.line)) << out.toStdString() << tool.readAllStandardError().toStdString();
        EXPECT_GT(mock.callsReceived(), before) << "the app asked BlueZ for its adapter";
    }
}

// A test program loads the same module through the same code: its central is the radio's, on
// the mock's adapter.
TEST_F(BluezTest, TheRadioBackendComesFromTheModuleBesideTheProgram) {
    RadioModule::useFileForTests({});
    EXPECT_EQ(BleBackend::resolve(BleBackend::Kind::Automatic), BleBackend::Kind::Radio);
    EXPECT_EQ(RadioModule::problem(), "");
    std::unique_ptr<BleCentral> central(BleBackend::create(BleBackend::Kind::Radio));
    auto* made = qobject_cast<QtBleCentral*>(central.get());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isSupported());
    mock.settle();
}

// Play from a project text, as the coding screen plays it, over the radio: the sensor block's
// request goes out, the robot's reply frame comes back in a notification, and it picks the
// branch whose move is written next. Stop writes the stop text.
TEST_F(BluezTest, ABlockProgramOnTheRadioTakesItsBranchFromTheRobotsReply) {
    // Numbered in traversal order: hat 1, if-else 2, the sensor 3, then-move 4, else-move 5.
    const QString program = QStringLiteral(
        R"({"objName": "p", "variables": [], "scripts": [[40, 30, [["whenGreenFlag"],
            ["doIfElse", ["ObstaclesFind"], [["movingDirection", "backward", "200"]],
                                            [["movingDirection", "forward", "200"]]]]]]})");
    const struct {
        const char* reply;
        const char* next;  // the start of the next text
    } cases[] = {
        {"{3_true}", R"({"H":4,"N":40,)"},
        {"{3_false}", R"({"H":5,"N":40,)"},
    };
    mock.addModule("HC-08", kHcAddress, -40);
    makeLink();
    ASSERT_TRUE(connectAutomatically(kHcAddress));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ProjectRunner runner(Globals::tarvik, link);
        QString error;
        ASSERT_TRUE(runner.load(program, &error)) << error.toStdString();
        mock.forgetRecords();
        ASSERT_TRUE(runner.play());
        auto runUntil = [&](int count) {
            for (int i = 0; i < 120 && textsIn(mock.received(kHcAddress)).size() < count; ++i) {
                step();
                runner.step();
            }
            return textsIn(mock.received(kHcAddress));
        };
        QStringList texts = runUntil(2);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[0], R"({"H":0,"N":5})");
        EXPECT_EQ(texts[1], R"({"H":3,"N":21,"D1":1})");
        // The program waits for the robot: nothing more goes out until it answers.
        texts = runUntil(3);
        EXPECT_EQ(texts.size(), 2);
        ASSERT_TRUE(mock.notify(kHcAddress, c.reply));
        texts = runUntil(3);
        ASSERT_EQ(texts.size(), 3);
        EXPECT_TRUE(texts[2].startsWith(c.next)) << texts[2].toStdString();
        runner.stop();
        texts = runUntil(4);
        ASSERT_EQ(texts.size(), 4);
        EXPECT_EQ(texts[3], R"({"H":0,"N":5})");
        for (const MockBluez::Write& w : mock.writes()) EXPECT_TRUE(w.taken) << w.bytes.toStdString();
    }
}
