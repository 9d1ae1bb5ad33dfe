/*
 * The overrides answer from public fields or note the request, and none of them emits a signal.
 * After a connect or discover request nothing more happens until the test calls the matching
 * report method, which emits the signal the controller waits for. Some reports also change the
 * fields that later answers come from, such as the connected devices and the adapter state.
 */
#pragma once
// A BLE central whose every answer a test sets and whose every report a test sends: it records
// the calls the link controller makes (with the frame-clock time of each write) and lets the
// test play the radio's side. Header-only, so the fuzzers can use it too.

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

#include "link/ble/BleCentral.h"
#include "base/FrameClock.h"

class ScriptedCentral final : public BleCentral {
public:
    struct Write {
        qint64 at;
        QString characteristic;
        QByteArray bytes;
    };

    // Answers the controller gets.
    bool supported = true;
    Authorisation authorisation = Authorisation::Authorised;
    QString adapter = QStringLiteral("on");
    QList<bool> connectAnswers;  // taken one per connect request; empty: accepted
    bool acceptWrites = true;
    QList<BleDevice> connected;

    // What the controller did.
    QStringList calls;
    // Kept apart from calls, so the order between a write and another call is not recorded.
    QList<Write> writes;
    bool scanning = false;

    bool isSupported() const override { return supported; }
    Authorisation authorisationStatus() const override { return authorisation; }
    void requestAuthorisation() override { calls << QStringLiteral("requestAuthorisation"); }
    QString adapterState() const override { return adapter; }
    void startScan() override {
        calls << QStringLiteral("startScan");
        scanning = true;
    }
    void stopScan() override {
        calls << QStringLiteral("stopScan");
        scanning = false;
    }
    // With connectAnswers {false, true}, the first request is refused, the second accepted, and a
    // third accepted too because the list is then empty. Accepting does not add the device to
    // connected; reportConnected does.
    bool connectDevice(const BleDevice& d) override {
        calls << QStringLiteral("connect ") + d.name;
        return connectAnswers.isEmpty() ? true : connectAnswers.takeFirst();
    }
    void disconnectDevice(const BleDevice& d) override { calls << QStringLiteral("disconnect ") + d.name; }
    QList<BleDevice> connectedDevices() const override { return connected; }
    void discoverServices(const BleDevice& d) override { calls << QStringLiteral("discoverServices ") + d.name; }
    void discoverCharacteristics(const BleDevice& d, const QString& s, const QStringList& c) override {
        calls << QStringLiteral("discoverCharacteristics %1 %2 %3").arg(d.name, s, c.join(QLatin1Char(',')));
    }
    void subscribe(const BleDevice& d, const QString&, const QString& c) override {
        calls << QStringLiteral("subscribe %1 %2").arg(d.name, c);
    }
    void unsubscribe(const BleDevice& d, const QString&, const QString& c) override {
        calls << QStringLiteral("unsubscribe %1 %2").arg(d.name, c);
    }
    // The write is recorded before the answer is given, so refused writes are in the list as well.
    bool writeValue(const BleDevice&, const QString&, const QString& c, const QByteArray& v) override {
        writes.append({FrameClock::shared().now(), c, v});
        return acceptWrites;
    }
    // Ends the scan but leaves connected as it is and reports no disconnection.
    void releaseService() override {
        calls << QStringLiteral("releaseService");
        scanning = false;
    }

    // The radio's side.
    void discover(const BleDevice& d, int rssi) { Q_EMIT deviceDiscovered(d, rssi); }
    // The list changes before the signal goes out, so a slot that asks for connectedDevices()
    // finds the device there. A second report for the same device adds no duplicate but emits
    // again.
    void reportConnected(const BleDevice& d) {
        if (!connected.contains(d)) connected << d;
        Q_EMIT deviceConnected(d);
    }
    void reportDisconnected(const BleDevice& d) {
        connected.removeAll(d);
        Q_EMIT deviceDisconnected(d);
    }
    void reportFailure(const BleDevice& d) { Q_EMIT connectionFailed(d, QStringLiteral("scripted failure")); }
    // The adapter is set first, so slots that read adapterState() get the new state.
    void reportCentralState(const QString& state) {
        adapter = state;
        Q_EMIT centralStateChanged(state);
    }
    void reportServices(const BleDevice& d, const QStringList& s) { Q_EMIT servicesDiscovered(d, s); }
    void reportCharacteristics(const BleDevice& d, const QString& s, const QStringList& c) {
        Q_EMIT characteristicsDiscovered(d, s, c);
    }
    // The value comes from ffe1 whatever the controller subscribed to.
    void notify(const BleDevice& d, const QByteArray& bytes) {
        Q_EMIT characteristicValueChanged(d, QStringLiteral("ffe1"), bytes);
    }
    // The calls that start with `prefix`.
    QStringList callsStartingWith(const QString& prefix) const { return calls.filter(QRegularExpression("^" + QRegularExpression::escape(prefix))); }
};
