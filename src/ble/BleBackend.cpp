/*
 * Chooses between the Bluetooth radio and virtual robots; create() and describe() both rely on
 * resolve().
 */
#include "ble/BleBackend.h"

#include <QBluetoothLocalDevice>

#include "ble/QtBleCentral.h"
#include "sim/VirtualCentral.h"

bool BleBackend::adapterPresent() { return !QBluetoothLocalDevice::allDevices().isEmpty(); }

BleBackend::Kind BleBackend::resolve(Kind kind) {
    // An explicit kind is kept even without an adapter; only Automatic looks for one.
    if (kind != Kind::Automatic) return kind;
    return adapterPresent() ? Kind::Radio : Kind::Virtual;
}

// The object gets no parent here, so the caller owns it.
BleCentral* BleBackend::create(Kind kind) {
    if (resolve(kind) == Kind::Radio) return new QtBleCentral;
    return new VirtualCentral;
}

QString BleBackend::describe(Kind kind) {
    return resolve(kind) == Kind::Radio ? QStringLiteral("the Bluetooth radio") : QStringLiteral("virtual robots");
}
