#include "app/BleBackend.h"

#include <QDir>
#ifdef BRIVEL_WATCH_BLUEZ
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

#include "app/RadioModule.h"
#include "link/robots/VirtualCentral.h"

bool BleBackend::kernelListsAdapter(const QString& classFolder) {
    // The entries are links to the devices.
    return !QDir(classFolder).entryList({QStringLiteral("hci*")}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

bool BleBackend::adapterPresent() {
#ifdef Q_OS_LINUX
    // A mock BlueZ on a private system bus has adapters the kernel does not know of.
    if (qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS") && !kernelListsAdapter(QStringLiteral("/sys/class/bluetooth")))
        return false;
#endif
#ifdef BRIVEL_WATCH_BLUEZ
    // Without a running BlueZ there is no adapter to find, and QtBluetooth would say so on stderr
    // before the app's own first line.
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(QStringLiteral("org.bluez")))
        return false;
#endif
    const RadioModule* radio = RadioModule::load();
    return radio && radio->adapterListed();
}

BleBackend::Kind BleBackend::resolve(Kind kind) {
    switch (kind) {
    case Kind::Virtual: return Kind::Virtual;
    case Kind::Radio: return RadioModule::load() ? Kind::Radio : Kind::Virtual;
    case Kind::Automatic: break;
    }
    return adapterPresent() ? Kind::Radio : Kind::Virtual;
}

BleCentral* BleBackend::create(Kind kind) {
    if (resolve(kind) == Kind::Radio)
        if (const RadioModule* radio = RadioModule::load()) return radio->createCentral();
    return new VirtualCentral;
}

QString BleBackend::describe(Kind kind) {
    return resolve(kind) == Kind::Radio ? QStringLiteral("the Bluetooth radio") : QStringLiteral("virtual robots");
}

QString BleBackend::reason(Kind asked, Kind resolved) {
    if (resolved == Kind::Virtual && !RadioModule::problem().isEmpty()) return QStringLiteral("the radio module could not be loaded");
    if (asked != Kind::Automatic) return QStringLiteral("chosen on the command line");
    return resolved == Kind::Virtual ? QStringLiteral("no Bluetooth adapter found") : QStringLiteral("Bluetooth adapter found");
}
