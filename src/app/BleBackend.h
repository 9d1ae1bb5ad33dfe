#pragma once
// Chooses the BLE backend: the radio (QtBleCentral) or the virtual robots (VirtualCentral).
// The command line picks one; without a choice the radio is used where the machine has a
// Bluetooth adapter and the virtual robots elsewhere.

#include <QString>

class BleCentral;

class BleBackend final {
public:
    enum class Kind { Automatic, Radio, Virtual };

    // What the app uses when nothing chose a backend; main sets it from the command line.
    static inline Kind preferred = Kind::Automatic;

    // Automatic resolved against this machine.
    static Kind resolve(Kind kind);
    static BleCentral* create(Kind kind);
    static BleCentral* create() { return create(preferred); }
    // Whether the machine has a Bluetooth adapter.
    static bool adapterPresent();
    // A short description for the start-up line: "the Bluetooth radio", "virtual robots".
    static QString describe(Kind kind);
};
