/*
 * Answers as a machine without a usable radio: isSupported() is false, the adapter state is
 * "unsupported", connecting and writing return false and the device list is empty. Requests such
 * as scanning or subscribing return at once and emit nothing, so a caller must not wait for their
 * result.
 */
#pragma once
// The BLE central on the machine's Bluetooth radio, through QtBluetooth.

#include "ble/BleCentral.h"

class QtBleCentral final : public BleCentral {
    Q_OBJECT
public:
    explicit QtBleCentral(QObject* parent = nullptr);
    ~QtBleCentral() override;

    bool isSupported() const override { return false; }
    // Authorised even though unsupported, so this answer alone does not tell a caller that it can
    // scan.
    Authorisation authorisationStatus() const override { return Authorisation::Authorised; }
    void requestAuthorisation() override {}
    QString adapterState() const override { return QStringLiteral("unsupported"); }
    void startScan() override {}
    void stopScan() override {}
    bool connectDevice(const BleDevice&) override { return false; }
    void disconnectDevice(const BleDevice&) override {}
    QList<BleDevice> connectedDevices() const override { return {}; }
    void discoverServices(const BleDevice&) override {}
    void discoverCharacteristics(const BleDevice&, const QString&, const QStringList&) override {}
    void subscribe(const BleDevice&, const QString&, const QString&) override {}
    void unsubscribe(const BleDevice&, const QString&, const QString&) override {}
    bool writeValue(const BleDevice&, const QString&, const QString&, const QByteArray&) override { return false; }
    void releaseService() override {}
};
