// The entry points of the radio module, found by name when the app loads it (app/RadioModule).
// Everything else the module uses of the app's own classes comes from the program that loads it.

#include <QBluetoothLocalDevice>
#include <QtGlobal>

#include "link/radio/QtBleCentral.h"

extern "C" {

// The version the module was built for: a module of another build may lay out the app's classes
// differently, so the app loads only its own.
Q_DECL_EXPORT const char* brivel_radio_version() { return BRIVEL_VERSION; }

// A new radio central; the caller owns it.
Q_DECL_EXPORT BleCentral* brivel_radio_create_central() { return new QtBleCentral; }

// Whether QtBluetooth lists a local adapter.
Q_DECL_EXPORT bool brivel_radio_adapter_listed() { return !QBluetoothLocalDevice::allDevices().isEmpty(); }
}
