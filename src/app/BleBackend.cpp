#include "app/BleBackend.h"

#include <QBluetoothLocalDevice>
#ifdef BRIVEL_WATCH_BLUEZ
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

#include "link/ble/QtBleCentral.h"
#include "link/robots/VirtualCentral.h"

bool BleBackend::adapterPresent() {
#ifdef BRIVEL_WATCH_BLUEZ
    // Without a running BlueZ there is no adapter to find, and QtBluetooth would say so on stderr
    // before the app's own first line.
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(QStringLiteral("org.bluez")))
        return false;
#endif
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

BleBackend::Kind BleBackend::resolve(Kind kind) {
    if (kind != Kind::Automatic) return kind;
    return adapterPresent() ? Kind::Radio : Kind::Virtual;
}

BleCentral* BleBackend::create(Kind kind) {
    if (resolve(kind) == Kind::Radio) return new QtBleCentral;
    return new VirtualCentral;
}

QString BleBackend::describe(Kind kind) {
    return resolve(kind) == Kind::Radio ? QStringLiteral("the Bluetooth radio") : QStringLiteral("virtual robots");
}
