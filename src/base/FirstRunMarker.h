#pragma once
// The first-run marker: "Preferences/version.txt" in the private storage directory, holding
// the version of the first run as UTF-8 text without a line end. Only its existence counts:
// the device menu shows its help note while it is missing and then creates it. Deleting the
// file brings the first run back and touches no other preference.

#include <QString>

class FirstRunMarker {
public:
    static QString path();
    static bool exists();
    // Writes `version` into the marker, making its folder if needed; false (logged) when the
    // file cannot be written.
    static bool create(const QString& version);
};
