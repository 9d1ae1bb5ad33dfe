// How long the robot waits for Stop: N green-flag scripts each queue a servo command in the
// first frame after Play, the coding screen's Stop comes two frames later, and the simulated
// time from Stop to the first write of the stop text is measured on the stepped frame clock.
// Prints one line per N:
//   stop after N threads: stop text Xms after Stop, Y chunks written between
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "base/FrameClock.h"
#include "base/GlobalState.h"
#include "base/Logger.h"
#include "link/ProjectRunner.h"
#include "link/ble/Controller.h"
#include "tests/support/ScriptedCentral.h"

namespace {
constexpr qint64 kFrameMs = 16;

QString projectOf(int threads) {
    QStringList scripts;
    for (int i = 0; i < threads; ++i)
        scripts << QStringLiteral(R"([%1, 30, [["whenGreenFlag"], ["ServoAngle", "30"]]])").arg(40 * i);
    return QStringLiteral(R"({"objName": "p", "scripts": [%1]})").arg(scripts.join(QLatin1Char(',')));
}

struct Measure {
    qint64 ms = -1;
    int chunksBetween = 0;
};

Measure measure(int threads) {
    FrameClock& clock = FrameClock::shared();
    clock.reset();
    GlobalState::currentDevive = GlobalState::tarvik;
    const BleDevice module{QStringLiteral("AA:01"), QStringLiteral("HC-08")};
    auto* central = new ScriptedCentral;
    auto link = std::make_unique<Controller>(central);
    link->setup();
    link->connect_peripheral(module);
    central->reportConnected(module);
    central->reportServices(module, {QStringLiteral("ffe0")});
    central->reportCharacteristics(module, QStringLiteral("ffe0"), {QStringLiteral("ffe1")});

    Measure m;
    {
        ProjectRunner runner(GlobalState::tarvik, link.get());
        runner.setClock(ProjectRunner::steppedClock(kFrameMs));
        if (!runner.load(projectOf(threads)) || !runner.play()) return m;
        for (int i = 0; i < 3; ++i) {
            clock.advance(kFrameMs);
            runner.step();
        }
        const qint64 stoppedAt = clock.now();
        const qsizetype before = central->writes.size();
        runner.stop();
        // The stop text is the only text with serial 0 after Play's start.
        const QByteArray stopText = R"({"H":0,"N":5})";
        QByteArray after;
        for (int i = 0; i < 100000 && m.ms < 0; ++i) {
            clock.advance(kFrameMs);
            for (qsizetype w = before + m.chunksBetween; w < central->writes.size(); ++w) {
                after += central->writes[w].bytes;
                if (after.contains(stopText)) {
                    m.ms = central->writes[w].at - stoppedAt;
                    break;
                }
                ++m.chunksBetween;
            }
        }
    }
    link.reset();
    clock.reset();
    GlobalState::bleIsConnect = false;
    return m;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DebugLog::setSink([](const QString&) {});
    for (int threads : {1, 10, 100}) {
        const Measure m = measure(threads);
        std::printf("stop after %d threads: stop text %lldms after Stop, %d chunks written between\n", threads,
                    static_cast<long long>(m.ms), m.chunksBetween);
    }
    return 0;
}
