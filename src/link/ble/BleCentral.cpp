/*
 * Brings UUID texts to one long lower-case form for comparison.
 */
#include "link/ble/BleCentral.h"

QString BleCentral::longUuid(const QString& uuid) {
    QString u = uuid.trimmed().toLower();
    if (u.startsWith('{') && u.endsWith('}')) u = u.mid(1, u.size() - 2);
    if (u.startsWith(QLatin1String("0x"))) u = u.mid(2);
    // "0xFFE1" arrives here as "ffe1" and gains the base tail.
    if (u.size() == 4) return QStringLiteral("0000%1-0000-1000-8000-00805f9b34fb").arg(u);
    if (u.size() == 8) return QStringLiteral("%1-0000-1000-8000-00805f9b34fb").arg(u);
    return u;
}
