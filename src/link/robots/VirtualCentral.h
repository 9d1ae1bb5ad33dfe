#pragma once
// The virtual robots behind the BLE interface: five simulated serial-over-BLE modules, one per
// model, that advertise, connect, take writes and answer in notifications as real modules do,
// with every delay on the frame clock. As on the radio, a write is refused before the
// characteristics are discovered and when it is over 20 bytes. The model chosen in the app
// advertises near, so automatic connection finds it; the others advertise far.

#include <QList>
#include <QMap>

#include "link/ble/BleCentral.h"
#include "base/FrameClock.h"

class RepeatTimer;
class VirtualRobot;

class VirtualCentral final : public BleCentral {
    Q_OBJECT
public:
    static constexpr qint64 advertiseIntervalMs = 150;
    static constexpr qint64 connectDelayMs = 120;
    static constexpr qint64 gattDelayMs = 30;

    explicit VirtualCentral(QObject* parent = nullptr);
    ~VirtualCentral() override;

    QList<VirtualRobot*> robots() const { return robots_; }
    // The robot of a model by display name ("Tarvik", ...), or null.
    VirtualRobot* robot(const QString& model) const;
    VirtualRobot* robotFor(const BleDevice& device) const;
    // Another module of `model` (its display name) in the room, advertising `moduleName` at a
    // fixed `rssi`, as in a classroom of robots of one kind. Null for an unknown model or an
    // identifier already taken.
    VirtualRobot* addRobot(const QString& model, const QString& moduleName, const QString& identifier, int rssi);

    // The phone's Bluetooth: switched off, links drop and scanning stops.
    void setAdapterOn(bool on);
    bool scanning() const;

    bool isSupported() const override { return true; }
    Authorisation authorisationStatus() const override { return Authorisation::Authorised; }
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

private:
    friend class VirtualRobot;
    // From a robot: a notification on its notify characteristic, delivered while subscribed.
    void notifyPhone(VirtualRobot* robot, const QByteArray& bytes);
    // From a robot switched off, or the adapter: the link ends.
    void dropLink(VirtualRobot* robot);
    void advertise();
    void after(qint64 ms, std::function<void()> fn);
    VirtualRobot* makeRobot(const QString& model, const QString& moduleName, const QString& identifier);

    QList<VirtualRobot*> robots_;
    QMap<QString, FrameClock::Id> pendingConnects_;
    RepeatTimer* advertiser_ = nullptr;
    bool adapterOn_ = true;
};
