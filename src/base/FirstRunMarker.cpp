/*
 * Writes the marker through QSaveFile, which puts the file in place only at commit(), so a failed
 * write leaves no half-written marker for exists() to find.
 */
#include "base/FirstRunMarker.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "base/Platform.h"
#include "base/Logger.h"

QString FirstRunMarker::path() { return Platform::privateStorageDir() + QStringLiteral("/Preferences/version.txt"); }

bool FirstRunMarker::exists() { return QFileInfo::exists(path()); }

bool FirstRunMarker::create(const QString& version) {
    const QString file = path();
    // If the folder cannot be made, the open below fails and reports it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(version.toUtf8()) < 0 || !out.commit()) {
        logger(Klass::of<FirstRunMarker>(), "cannot write {0}: {1}", file, out.errorString());
        return false;
    }
    return true;
}
