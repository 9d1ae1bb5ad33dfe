// Stop while the program's texts wait in the link's write queue: the robot must hear the stop
// text next, not after everything the stopped threads had asked for.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "base/FrameClock.h"
#include "display/Globals.h"
#include "link/ProjectRunner.h"
#include "link/ble/Controller.h"
#include "support/AppTest.h"
#include "support/ScriptedCentral.h"

namespace {

const BleDevice kModule{QStringLiteral("AA:01"), QStringLiteral("HC-08")};
const QByteArray kStopText = R"({"H":0,"N":5})";

// `threads` green-flag scripts, each a servo command (two chunks on the wire) in a forever loop.
QString servoScripts(int threads) {
    QStringList scripts;
    for (int i = 0; i < threads; ++i)
        scripts << QStringLiteral(R"([%1, 30, [["whenGreenFlag"], ["doForever", [["ServoAngle", "30"]]]]])").arg(40 * i);
    return QStringLiteral(R"({"objName": "p", "scripts": [%1]})").arg(scripts.join(QLatin1Char(',')));
}

class RunnerStopTest : public CleanStateTest {
protected:
    void SetUp() override {
        CleanStateTest::SetUp();
        central = new ScriptedCentral;
        link = std::make_unique<Controller>(central);
        Globals::bleControl = link.get();
        Globals::currentDevive = Globals::tarvik;
        QObject::connect(link.get(), &Controller::writeRequested, &recorder,
                         [this](const QString& t) { requested << t.toUtf8(); });
        link->setup();
        link->connect_peripheral(kModule);
        central->reportConnected(kModule);
        central->reportServices(kModule, {"ffe0"});
        central->reportCharacteristics(kModule, "ffe0", {"ffe1"});
        runner = std::make_unique<ProjectRunner>(Globals::tarvik, link.get());
        runner->setClock(ProjectRunner::steppedClock());
    }
    void TearDown() override {
        runner.reset();
        Globals::bleControl = nullptr;
        link.reset();
        CleanStateTest::TearDown();
    }
    // Play, then frames enough for every thread to have queued its first command.
    void playAndQueue(int threads) {
        ASSERT_TRUE(runner->load(servoScripts(threads)));
        ASSERT_TRUE(runner->play());
        for (int i = 0; i < 3; ++i) {
            step();
            runner->step();
        }
        ASSERT_GT(link->pendingChunks(), threads) << "each thread has a text waiting";
    }
    QByteArray bytesFrom(qsizetype write) const {
        QByteArray out;
        for (qsizetype i = write; i < central->writes.size(); ++i) out += central->writes[i].bytes;
        return out;
    }
    // The rest of the text being written when `written` bytes of the requested texts were out:
    // empty when they ended between two texts.
    QByteArray restOfTextInProgress(qsizetype written) const {
        qsizetype start = 0;
        for (const QByteArray& t : requested) {
            const qsizetype end = start + t.size();
            if (written < end) return written > start ? t.right(end - written) : QByteArray();
            start = end;
        }
        return {};
    }

    ScriptedCentral* central = nullptr;
    std::unique_ptr<Controller> link;
    std::unique_ptr<ProjectRunner> runner;
    QList<QByteArray> requested;
    QObject recorder;
};

TEST_F(RunnerStopTest, StopIsTheNextWholeTextOnTheWireAfterAtMostTheOneInProgress) {
    // From a boundary between two texts and from the middle of one: Stop lands on either, as
    // each servo text takes two chunks.
    for (int extraFrames : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(extraFrames);
        central->writes.clear();
        requested.clear();
        playAndQueue(100);
        step(extraFrames);
        const qsizetype before = central->writes.size();
        const QByteArray rest = restOfTextInProgress(bytesFrom(0).size());
        const qint64 stoppedAt = FrameClock::shared().now();
        runner->stop();
        EXPECT_FALSE(runner->running());
        stepSeconds(1);

        EXPECT_EQ(bytesFrom(before), rest + kStopText) << "nothing the stopped threads asked for goes after Stop";
        EXPECT_EQ(link->pendingChunks(), 0);
        // The chunk that ends the stop text: after the rest of the text in progress (one chunk
        // at most here), 60 ms a chunk, on the first frame at or after its time.
        qint64 stopAt = -1;
        QByteArray after;
        for (qsizetype i = before; i < central->writes.size() && stopAt < 0; ++i)
            if ((after += central->writes[i].bytes).endsWith(kStopText)) stopAt = central->writes[i].at - stoppedAt;
        const int restChunks = rest.isEmpty() ? 0 : 1;
        EXPECT_GE(stopAt, 0);
        EXPECT_LE(stopAt, (restChunks + 1) * Controller::chunkSpacingMs + 16);
        // The pace of the wire is kept across the drop: never two chunks closer than 60 ms.
        for (qsizetype i = std::max<qsizetype>(1, before); i < central->writes.size(); ++i)
            EXPECT_GE(central->writes[i].at - central->writes[i - 1].at, Controller::chunkSpacingMs - 16) << i;
    }
}

TEST_F(RunnerStopTest, ALostLinkDropsTheProgramsWaitingTexts) {
    playAndQueue(10);
    // The adapter goes off under a link the controller still holds: the program stops with it and
    // what it had asked for never goes out; the rest of a text being written may.
    const qsizetype before = central->writes.size();
    const QByteArray rest = restOfTextInProgress(bytesFrom(0).size());
    central->reportCentralState("off");
    runner->step();
    EXPECT_FALSE(runner->running());
    stepSeconds(2);
    EXPECT_EQ(bytesFrom(before), rest);
}

TEST_F(RunnerStopTest, TextsOfOthersOnTheSameLinkStillGoAfterTheStopText) {
    playAndQueue(3);
    link->writeCharacteristic("others");
    runner->stop();
    stepSeconds(2);
    const QByteArray wire = bytesFrom(0);
    ASSERT_TRUE(wire.contains(kStopText + "others")) << wire.constData();
}

}  // namespace
