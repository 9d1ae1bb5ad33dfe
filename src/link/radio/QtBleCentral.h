#pragma once
// The BLE central on the machine's Bluetooth radio, through QtBluetooth: a discovery agent that
// keeps reporting while it scans (with RSSI updates), one low energy controller per connection,
// and per device the serial service with its characteristics. Notifications are switched on
// through the client characteristic configuration descriptor. It owns the Qt objects and wires
// their signals to QtBleReports, which decides what the link controller hears.
//
// On a machine without an adapter it reports "unsupported" and refuses every request; it
// never touches the radio stack then. On desktop Linux it also watches the BlueZ daemon: when it
// goes away the links are reported lost and the adapter off, and on when it is back.

#include <QHash>

#include "link/ble/BleCentral.h"
#include "link/radio/QtBleReports.h"

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QBluetoothUuid;
class QLowEnergyController;
class QLowEnergyService;

class QtBleCentral final : public BleCentral {
    Q_OBJECT
public:
    explicit QtBleCentral(QObject* parent = nullptr);
    ~QtBleCentral() override;

    bool isSupported() const override { return local_ != nullptr; }
    Authorisation authorisationStatus() const override;
    void requestAuthorisation() override;
    QString adapterState() const override;
    void startScan() override;
    void stopScan() override;
    bool connectDevice(const BleDevice& device) override;
    void disconnectDevice(const BleDevice& device) override;
    QList<BleDevice> connectedDevices() const override;
    void discoverServices(const BleDevice& device) override;
    void discoverCharacteristics(const BleDevice& device, const QString& service, const QStringList& characteristics) override;
    void subscribe(const BleDevice& device, const QString& service, const QString& characteristic) override;
    void unsubscribe(const BleDevice& device, const QString& service, const QString& characteristic) override;
    bool writeValue(const BleDevice& device, const QString& service, const QString& characteristic,
                    const QByteArray& value) override;
    void releaseService() override;

    static QBluetoothUuid toQt(const QString& uuid);
    static QString fromQt(const QBluetoothUuid& uuid) { return QtBleReports::fromQt(uuid); }

private:
    struct Link {
        BleDevice device;
        QLowEnergyController* controller = nullptr;
        QHash<QString, QLowEnergyService*> services;  // by long UUID
        bool connected = false;
    };

    Link* linkFor(const BleDevice& device);
    QLowEnergyService* serviceFor(const BleDevice& device, const QString& service);
    void watchService(const BleDevice& device, QLowEnergyService* service);
    void setNotifications(const BleDevice& device, const QString& service, const QString& characteristic, bool on);
    void dropLink(const QString& identifier, bool report);
    void watchBluez();
    void bluezGone();
    // The adapter read again, once the daemon is back and may have exported it.
    Q_SLOT void bluezChanged();

    QtBleReports* reports_ = nullptr;
    QBluetoothLocalDevice* local_ = nullptr;
    QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
    bool scanWanted_ = false;
    bool bluezGone_ = false;
    QHash<QString, Link> links_;
};
