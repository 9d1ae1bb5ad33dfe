#pragma once
// How the app names one robot module to a child: its nickname when it has one, otherwise the
// name it advertises and the last four hex digits of its identifier ("HC-08 7A01"), which tell
// apart fifteen modules that advertise the same name. Where the platform hides addresses the
// identifier is its own device UUID, whose digits serve the same way.

#include <QString>

#include "link/ble/BleCentral.h"

class ModuleName {
public:
    // The last four hex digits of the identifier, upper case; fewer when it has fewer.
    static QString shortId(const QString& identifier);
    // "name digits", without the nickname.
    static QString label(const BleDevice& device);
    // The nickname, or the label.
    static QString shown(const BleDevice& device);
};
