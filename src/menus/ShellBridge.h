#pragma once
// What the menus need from the shell that it does not offer yet: the first-run marker, the
// maker's web address and the user's language choice. Kept in one place so that the menus
// switch to the shell's own classes by changing only this file.

#include <QDir>
#include <QFile>
#include <QString>

#include "platform/Platform.h"
#include "shell/Globals.h"
#include "shell/Translator.h"

class ShellBridge {
public:
    // The file whose presence says the first run is over.
    static QString firstRunMarkerPath() { return Platform::privateStorageDir() + "/Preferences/version.txt"; }
    static bool firstRunMarkerExists() { return QFile::exists(firstRunMarkerPath()); }
    static void createFirstRunMarker() {
        QDir().mkpath(Platform::privateStorageDir() + "/Preferences");
        QFile f(firstRunMarkerPath());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(Globals::version.toUtf8());
    }

    static QString makerWebsite() { return QStringLiteral("www.brivel-robotics.com"); }

    static QString mapLang(const QString& displayName) {
        for (const auto& [code, name] : Translator::languages)
            if (name == displayName) return code;
        return QStringLiteral("en");
    }
    static void setLanguage(const QString& code) { Translator::currentLang = code; }
};
