#pragma once
// The mobile runtime's facts and places, as this desktop build finds them. Tests override
// what they need (the private storage directory, the device language). The screen and the
// fonts are the display's: DisplayPlatform.

#include <QString>

class Platform {
public:
    // The read-only install directory, which holds "assets": the folder of the executable in a
    // build, the prefix's share/brivel-ble-tool once installed (the program in bin).
    static QString installDir();
    // The install directory that belongs to a program in `programDir`: the folder itself when
    // "assets" is beside the program, else ../share/brivel-ble-tool when that holds "assets",
    // else the folder itself.
    static QString installDirFor(const QString& programDir);
    static void setInstallDir(const QString& dir);

    // The app's private, writable storage directory (created on demand).
    static QString privateStorageDir();
    static void setPrivateStorageDir(const QString& dir);

    // The user's documents folder, where files the user asks for are saved; empty: the system's.
    static QString documentsDir();
    static void setDocumentsDir(const QString& dir);

    // The device's user-interface language as a code: "zh-CN" for Simplified Chinese, the
    // two-letter code for other languages, "zh-TW" and the like where a script or region matters.
    static QString deviceLanguage();
    static void setDeviceLocaleName(const QString& bcp47);  // for tests; empty: the system's

    // The operating-system description ("iPad" appears in it on iPads).
    static QString osDescription();
    static void setOsDescription(const QString& text);

    // The runtime's request for a garbage collection: hands the heap's free pages back to the
    // system, so memory a screen left behind does not stay with the process.
    static void collectGarbage();
    // Large blocks (decoded pictures) get pages of their own and give them back the moment they
    // are freed, instead of staying in the heap after the screen that showed them has gone.
    static void returnLargeBlocksWhenFreed();
};
