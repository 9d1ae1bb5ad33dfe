#pragma once
// A link controller on a scripted central, with every event of the global bus and every reply
// the link hands on recorded.

#include <QStringList>

#include "support/AppTest.h"
#include "link/ble/Controller.h"
#include "display/Globals.h"
#include "support/ScriptedCentral.h"

inline const BleDevice kHc{QStringLiteral("AA:01"), QStringLiteral("HC-08")};
inline const BleDevice kQx{QStringLiteral("AA:02"), QStringLiteral("QX27-A")};
inline const BleDevice kOther{QStringLiteral("AA:03"), QStringLiteral("Speaker")};

// Records the link's events as "name" or "name:text", and the replies of `link`.
struct EventLog {
    QStringList events;
    QList<QVariantMap> lists;
    explicit EventLog(Controller* link) {
        for (const char* name : {"centralState", "BLE_LIST_CHANGE", "hideConnecting", "blueTConnected", "BleDisconnect"}) {
            Globals::dispatcher.addEventListener(QString::fromLatin1(name), [this](Event& e) {
                if (e.data.typeId() == QMetaType::QVariantMap) lists << e.data.toMap();
                events << (e.data.typeId() == QMetaType::QString ? e.type + ':' + e.data.toString() : e.type);
            });
        }
        QObject::connect(link, &Controller::replyReceived, &context_, [this](const QString& t) { replies_ << t; });
    }
    // The replies handed on since the last clearEvents.
    QStringList received() const { return replies_; }
    // Forgets the events and the replies; the lists stay.
    void clearEvents() {
        events.clear();
        replies_.clear();
    }

private:
    QStringList replies_;
    QObject context_;  // ends the recording with the log
};

class LinkTest : public CleanStateTest {
protected:
    void SetUp() override {
        CleanStateTest::SetUp();
        central = new ScriptedCentral;
        link = new Controller(central);
        Globals::bleControl = link;
        log = std::make_unique<EventLog>(link);
    }
    void TearDown() override {
        log.reset();
        CleanStateTest::TearDown();
    }
    // Up to a connected link with `d` whose characteristics are discovered.
    void connectDevice(const BleDevice& d) {
        link->setup();
        link->connect_peripheral(d);
        central->reportConnected(d);
        central->reportServices(d, {"ffe0"});
        central->reportCharacteristics(d, "ffe0", {"ffe1", "ffe2"});
        central->calls.clear();
    }

    ScriptedCentral* central = nullptr;
    Controller* link = nullptr;
    std::unique_ptr<EventLog> log;
};
