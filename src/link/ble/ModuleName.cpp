/*
 * Builds the text a module is shown by: a stored nickname wins, otherwise the trimmed advertised
 * name and the identifier's last four hex digits, or whichever of the two exists.
 */
#include "link/ble/ModuleName.h"

#include "link/ble/RobotMemory.h"

QString ModuleName::shortId(const QString& identifier) { return RobotMemory::keyOf(identifier).right(4); }

QString ModuleName::label(const BleDevice& device) {
    const QString digits = shortId(device.identifier);
    const QString name = device.name.trimmed();
    if (name.isEmpty()) return digits;
    if (digits.isEmpty()) return name;
    return name + QLatin1Char(' ') + digits;
}

QString ModuleName::shown(const BleDevice& device) {
    const QString nick = RobotMemory::nickname(device.identifier);
    return nick.isEmpty() ? label(device) : nick;
}
