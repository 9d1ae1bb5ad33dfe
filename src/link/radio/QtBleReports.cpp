/*
 * Filters and translates radio reports and emits the result within the same call. Adapter states
 * are compared with the last known one and discovery reports with the last one for that device, so
 * these two paths keep memory; the GATT handlers keep none and depend on their arguments alone.
 * UUIDs leave as lower-case text through fromQt, so services and characteristics have one spelling
 * throughout.
 */
#include "link/radio/QtBleReports.h"

#include <QLowEnergyCharacteristic>

#include "base/FrameClock.h"

QString QtBleReports::stateFor(bool valid, QBluetoothLocalDevice::HostMode mode) {
    if (!valid) return QStringLiteral("unsupported");
    return mode == QBluetoothLocalDevice::HostPoweredOff ? QStringLiteral("off") : QStringLiteral("on");
}

void QtBleReports::hostModeChanged(bool valid, QBluetoothLocalDevice::HostMode mode) {
    // Becoming connectable or discoverable is a host mode change too; the overlay must only hear
    // of the adapter turning on or off.
    const QString state = stateFor(valid, mode);
    // setInitialState seeds this comparison, so a first report equal to the starting state stays
    // silent. The new state is stored before the signals go out, so a slot that asks
    // adapterState() already reads it.
    if (state == adapterState_) return;
    adapterState_ = state;
    Q_EMIT adapterStateChanged(adapterState_);
    Q_EMIT centralStateChanged(adapterState_);
}

BleDevice QtBleReports::toDevice(const QBluetoothDeviceInfo& info) {
    // Apple platforms hide addresses and give a UUID instead.
    const QString id = info.address().isNull() ? info.deviceUuid().toString(QUuid::WithoutBraces) : info.address().toString();
    return {id, info.name()};
}

QString QtBleReports::fromQt(const QBluetoothUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toLower(); }

void QtBleReports::deviceDiscovered(const QBluetoothDeviceInfo& info) { report(info); }

void QtBleReports::deviceUpdated(const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields fields) {
    // Updates without a new signal strength stop here, so they refresh neither seen_ nor
    // lastReports_.
    if (fields.testFlag(QBluetoothDeviceInfo::Field::RSSI)) report(info);
}

void QtBleReports::report(const QBluetoothDeviceInfo& info) {
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) return;
    const BleDevice device = toDevice(info);
    // Stored before the repeat check, so that a connection uses the newest info even when the
    // report itself is held back.
    seen_.insert(device.identifier, info);
    // Qt may signal one change as both a discovery and an update; within one frame the second
    // telling is the same news. Across frames a repeat counts: the scan may have been restarted
    // or the device list emptied since.
    const Report now{info.rssi(), device.name, FrameClock::shared().now()};
    auto last = lastReports_.find(device.identifier);
    // A device at -60 told twice in one frame is emitted once; -60 and then -58 in the same frame
    // differ and are both emitted.
    if (last != lastReports_.end() && *last == now) return;
    lastReports_.insert(device.identifier, now);
    Q_EMIT discovered(device, info.rssi());
}

void QtBleReports::servicesFound(const BleDevice& device, const QList<QBluetoothUuid>& services) {
    QStringList out;
    for (const QBluetoothUuid& u : services) out << fromQt(u);
    Q_EMIT servicesDiscovered(device, out);
}

void QtBleReports::serviceStateChanged(const BleDevice& device, const QBluetoothUuid& service,
                                       QLowEnergyService::ServiceState state, const QList<QBluetoothUuid>& characteristics) {
    // In the earlier states the characteristics are not all known yet, and a list emitted then
    // could be incomplete.
    if (state != QLowEnergyService::RemoteServiceDiscovered) return;
    QStringList out;
    for (const QBluetoothUuid& u : characteristics) out << fromQt(u);
    Q_EMIT characteristicsDiscovered(device, fromQt(service), out);
}

void QtBleReports::characteristicChanged(const BleDevice& device, const QBluetoothUuid& characteristic, const QByteArray& value) {
    Q_EMIT characteristicValueChanged(device, fromQt(characteristic), value);
}

void QtBleReports::characteristicWritten(const BleDevice& device, const QBluetoothUuid& characteristic) {
    Q_EMIT writeResult(device, fromQt(characteristic), true);
}

void QtBleReports::descriptorWritten(const BleDevice& device, const QBluetoothUuid& descriptor, const QByteArray& value) {
    if (descriptor != QBluetoothUuid(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration)) return;
    // Only switching notifications on gives a result here; a write that switches them off passes
    // silently.
    if (value == QLowEnergyCharacteristic::CCCDEnableNotification) Q_EMIT subscriptionResult(device, fromQt(descriptor), true);
}

void QtBleReports::serviceError(const BleDevice& device, QLowEnergyService::ServiceError error) {
    if (error == QLowEnergyService::NoError) return;
    // The error names no characteristic, hence the empty string. Failed writes and subscriptions
    // are told apart by their code, so each uses the same signal as its success.
    if (error == QLowEnergyService::CharacteristicWriteError) Q_EMIT writeResult(device, QString(), false);
    else if (error == QLowEnergyService::DescriptorWriteError) Q_EMIT subscriptionResult(device, QString(), false);
    else Q_EMIT characteristicError(device, QString(), QStringLiteral("service error %1").arg(int(error)));
}
