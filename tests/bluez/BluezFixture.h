#pragma once
// The link controller on QtBluetooth's own BlueZ backend (QtBleCentral, as `--real-ble` runs it),
// against the mock BlueZ of MockBluez: real D-Bus traffic, no radio. The frame clock is stepped
// by hand as everywhere; every frame is settled, so D-Bus answers arrive in the frame they belong
// to and what the daemon records carries the frame time.

#include <QSignalSpy>
#include <cstdio>
#include <memory>
#include <ostream>

#include "MockBluez.h"
#include "app/BleBackend.h"
#include "link/ble/Controller.h"
#include "ble/LinkFixture.h"
#include "link/radio/QtBleCentral.h"
#include "display/Globals.h"
#include "support/AppTest.h"

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The addresses of the modules most tests add: an "HC" module and a "QX27" one.
inline const QString kHcAddress = QStringLiteral("20:00:00:00:00:01");
inline const QString kQxAddress = QStringLiteral("20:00:00:00:00:02");

class BluezTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        QString error;
        ASSERT_TRUE(mock.start(&error)) << error.toStdString();
        // What main does for --real-ble.
        Globals::makeController = [] { return new Controller(BleBackend::create(BleBackend::Kind::Radio)); };
    }
    void TearDown() override {
        // The end of the daemon's log; all of it where the debug log is asked for.
        if (HasFailure())
            std::fprintf(stderr, "--- mock BlueZ ---\n%s\n",
                         qPrintable(qEnvironmentVariableIsEmpty("BRIVEL_TEST_LOG") ? mock.log().right(3000) : mock.log()));
        // The scan and the links end while the daemon still answers: QtBluetooth keeps a
        // process-wide count of who wants the adapter discovering, and the next test's daemon
        // has the same adapter.
        if (link && mock.isRunning()) {
            link->stopRefreshScan();
            link->dispose();
            mock.settle();
        }
        AppTest::TearDown();
        log.reset();  // its listeners went with the globals
        mock.settle();
        mock.stop();
    }

    // The link controller alone, on the radio backend.
    void makeLink() {
        Globals::bleControl = link = Globals::makeController();
        radio = qobject_cast<QtBleCentral*>(link->central());
        ASSERT_NE(radio, nullptr);
        log = std::make_unique<EventLog>(link);
    }
    // The whole app, whose link is on the radio backend.
    void startRadioApp() {
        startApp();
        link = Globals::bleControl;
        ASSERT_NE(link, nullptr);
        radio = qobject_cast<QtBleCentral*>(link->central());
        ASSERT_NE(radio, nullptr);
        log = std::make_unique<EventLog>(link);
    }

    void step(int frames = 1) { mock.step(frames); }
    void stepSeconds(double seconds) { mock.stepSeconds(seconds); }

    // Set up, and a short list scan so the backend knows the modules in range, as the overlay's
    // list does before the user picks one.
    void hearModules() {
        link->setup();
        link->scanForPeripherals();
        mock.settle();
        link->stopScan();
        mock.settle();
        mock.forgetRecords();
        if (log) {
            log->clearEvents();
            log->lists.clear();
        }
    }

    // Set up and automatic scan until the module at `address` is connected and subscribed, then
    // the records are forgotten.
    bool connectAutomatically(const QString& address, double maxSeconds = 3) {
        link->setup();
        link->refreshScan();
        for (int i = 0; i < int(maxSeconds * 1000 / 16) && !mock.isNotifying(address); ++i) step();
        mock.forgetRecords();
        if (log) log->clearEvents();
        return Globals::bleIsConnect && mock.isNotifying(address);
    }

    // The writes the module at `address` was given, as texts.
    QStringList writtenTexts(const QString& address) const {
        QStringList out;
        for (const MockBluez::Write& w : mock.writes())
            if (w.address == address) out << QString::fromUtf8(w.bytes);
        return out;
    }

    MockBluez mock;
    Controller* link = nullptr;
    QtBleCentral* radio = nullptr;
    std::unique_ptr<EventLog> log;
};
