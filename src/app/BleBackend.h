#pragma once
// Chooses the BLE backend: the radio (QtBleCentral, from the radio module, see RadioModule) or
// the virtual robots (VirtualCentral). The command line picks one; without a choice the radio is
// used where the machine has a Bluetooth adapter and the virtual robots elsewhere, and wherever
// the radio module cannot be loaded.

#include <QString>

class BleCentral;

class BleBackend final {
public:
    enum class Kind { Automatic, Radio, Virtual };

    // What the app uses when nothing chose a backend; main sets it from the command line.
    static inline Kind preferred = Kind::Automatic;

    // Automatic resolved against this machine; the radio only where its module loads.
    static Kind resolve(Kind kind);
    static BleCentral* create(Kind kind);
    static BleCentral* create() { return create(preferred); }
    // Whether the machine has a Bluetooth adapter. On Linux a kernel that lists none answers
    // before anything is loaded.
    static bool adapterPresent();
    // Whether a sysfs class folder (/sys/class/bluetooth) lists an adapter ("hci0", ...).
    static bool kernelListsAdapter(const QString& classFolder);
    // A short description for the start-up line: "the Bluetooth radio", "virtual robots".
    static QString describe(Kind kind);
    // Why the start-up line's backend was taken, for the kind asked for and the one it resolved to.
    static QString reason(Kind asked, Kind resolved);
};
