#pragma once
// Turns what QtBluetooth reports into BleCentral's notifications. QtBleCentral owns the Qt
// objects and hands their signal data here; everything that decides what the link controller
// hears (which adapter states count, which discovery reports are new, how GATT results read)
// lives here, where tests can feed it without a radio.

#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QHash>
#include <QLowEnergyService>
#include <QObject>

#include "link/ble/BleCentral.h"

class QtBleReports final : public QObject {
    Q_OBJECT
public:
    explicit QtBleReports(QObject* parent = nullptr) : QObject(parent) {}

    // "on", "off" or "unsupported" for a local adapter in `mode`.
    static QString stateFor(bool valid, QBluetoothLocalDevice::HostMode mode);
    // The state the adapter was in when the backend started; no report for it.
    void setInitialState(const QString& state) { adapterState_ = state; }
    const QString& adapterState() const { return adapterState_; }
    void hostModeChanged(bool valid, QBluetoothLocalDevice::HostMode mode);

    static BleDevice toDevice(const QBluetoothDeviceInfo& info);
    static QString fromQt(const QBluetoothUuid& uuid);
    void deviceDiscovered(const QBluetoothDeviceInfo& info);
    void deviceUpdated(const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields fields);
    // The last report of a device, as needed to connect to it.
    bool hasSeen(const QString& identifier) const { return seen_.contains(identifier); }
    QBluetoothDeviceInfo seen(const QString& identifier) const { return seen_.value(identifier); }

    void servicesFound(const BleDevice& device, const QList<QBluetoothUuid>& services);
    void serviceStateChanged(const BleDevice& device, const QBluetoothUuid& service, QLowEnergyService::ServiceState state,
                             const QList<QBluetoothUuid>& characteristics);
    void characteristicChanged(const BleDevice& device, const QBluetoothUuid& characteristic, const QByteArray& value);
    void characteristicWritten(const BleDevice& device, const QBluetoothUuid& characteristic);
    void descriptorWritten(const BleDevice& device, const QBluetoothUuid& descriptor, const QByteArray& value);
    void serviceError(const BleDevice& device, QLowEnergyService::ServiceError error);

Q_SIGNALS:
    void adapterStateChanged(const QString& state);
    void centralStateChanged(const QString& state);
    void discovered(const BleDevice& device, int rssi);
    void servicesDiscovered(const BleDevice& device, const QStringList& services);
    void characteristicsDiscovered(const BleDevice& device, const QString& service, const QStringList& characteristics);
    void characteristicValueChanged(const BleDevice& device, const QString& characteristic, const QByteArray& value);
    void characteristicError(const BleDevice& device, const QString& characteristic, const QString& error);
    void writeResult(const BleDevice& device, const QString& characteristic, bool ok);
    void subscriptionResult(const BleDevice& device, const QString& characteristic, bool ok);

private:
    struct Report {
        int rssi = 0;
        QString name;
        qint64 at = 0;  // frame-clock time
        bool operator==(const Report&) const = default;
    };
    void report(const QBluetoothDeviceInfo& info);

    QString adapterState_ = QStringLiteral("unsupported");
    QHash<QString, QBluetoothDeviceInfo> seen_;
    QHash<QString, Report> lastReports_;
};
