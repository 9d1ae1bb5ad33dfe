#pragma once
// The BLE central role as the link controller sees it: exactly the operations it relies on, and
// the notifications it listens to. Two backends implement it: QtBleCentral (the radio) and
// VirtualCentral (the virtual robots); tests script a fake. Everything runs on the application
// thread; notifications are signals emitted there, never from inside another thread.
//
// UUIDs travel as text: a 16-bit short form ("ffe1") or the 128-bit form on the Bluetooth base
// UUID ("0000ffe1-0000-1000-8000-00805f9b34fb"); backends accept both.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

// The handle of one remote device: its identifier (an address, or a UUID where the platform
// hides addresses) and the name it advertised. Two handles are the same device when their
// identifiers match.
struct BleDevice {
    QString identifier;
    QString name;

    bool isValid() const { return !identifier.isEmpty(); }
    bool operator==(const BleDevice& o) const { return identifier == o.identifier; }
    bool operator!=(const BleDevice& o) const { return !(*this == o); }
};
Q_DECLARE_METATYPE(BleDevice)

class BleCentral : public QObject {
    Q_OBJECT
public:
    enum class Authorisation { Authorised, NotDetermined, Denied, Restricted, Unknown };

    explicit BleCentral(QObject* parent = nullptr) : QObject(parent) {}
    ~BleCentral() override = default;

    // Whether this machine can be a BLE central at all.
    virtual bool isSupported() const = 0;
    virtual Authorisation authorisationStatus() const = 0;
    // Asks the platform (and through it the user) for Bluetooth access; the answer arrives as
    // authorisationChanged.
    virtual void requestAuthorisation() = 0;
    // The adapter state: "on", "off", or another state name ("unsupported", "resetting", ...).
    virtual QString adapterState() const = 0;

    // Discovery reports keep coming for the same device while scanning, so a module first seen
    // far away is reported again once it is near. Their RSSI is in dBm, 0 when unknown.
    virtual void startScan() = 0;
    virtual void stopScan() = 0;

    // Starts connecting; false when the request is refused at once.
    virtual bool connectDevice(const BleDevice& device) = 0;
    virtual void disconnectDevice(const BleDevice& device) = 0;
    virtual QList<BleDevice> connectedDevices() const = 0;

    // Per device. Results arrive as the notifications below.
    virtual void discoverServices(const BleDevice& device) = 0;
    virtual void discoverCharacteristics(const BleDevice& device, const QString& service,
                                         const QStringList& characteristics) = 0;
    virtual void subscribe(const BleDevice& device, const QString& service, const QString& characteristic) = 0;
    virtual void unsubscribe(const BleDevice& device, const QString& service, const QString& characteristic) = 0;
    // False when the write is refused at once; otherwise its result follows as writeResult.
    virtual bool writeValue(const BleDevice& device, const QString& service, const QString& characteristic,
                            const QByteArray& value) = 0;

    // Releases everything the backend holds: scan, links, per-device objects.
    virtual void releaseService() = 0;

    // The 128-bit lower-case form of a short or long UUID, for comparing UUIDs.
    static QString longUuid(const QString& uuid);
    static bool sameUuid(const QString& a, const QString& b) { return longUuid(a) == longUuid(b); }

Q_SIGNALS:
    void authorisationChanged(BleCentral::Authorisation status);
    void adapterStateChanged(const QString& state);
    void centralStateChanged(const QString& state);
    void deviceDiscovered(const BleDevice& device, int rssi);
    void deviceConnected(const BleDevice& device);
    void connectionFailed(const BleDevice& device, const QString& error);
    void deviceDisconnected(const BleDevice& device);

    void servicesDiscovered(const BleDevice& device, const QStringList& services);
    void characteristicsDiscovered(const BleDevice& device, const QString& service, const QStringList& characteristics);
    void characteristicValueChanged(const BleDevice& device, const QString& characteristic, const QByteArray& value);
    void characteristicError(const BleDevice& device, const QString& characteristic, const QString& error);
    void writeResult(const BleDevice& device, const QString& characteristic, bool ok);
    void subscriptionResult(const BleDevice& device, const QString& characteristic, bool ok);
};
