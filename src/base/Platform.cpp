/*
 * Answers questions about the host from Qt, unless a setter has put an override in one of the
 * file-level strings. An empty string means no override, so passing one to a setter brings the
 * system's answer back. Getters work out their answer at each call, so a change takes effect at
 * the next one.
 */
#include "base/Platform.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>

namespace {
QString g_installDir;
QString g_privateDir;
QString g_documentsDir;
QString g_localeName;
QString g_osDescription;
}  // namespace

QString Platform::installDir() {
    return g_installDir.isEmpty() ? installDirFor(QCoreApplication::applicationDirPath()) : g_installDir;
}

QString Platform::installDirFor(const QString& programDir) {
    const auto holdsAssets = [](const QString& dir) { return QFileInfo(dir + QStringLiteral("/assets")).isDir(); };
    if (holdsAssets(programDir)) return programDir;
    // For a program in /usr/bin, cleanPath folds the ".." and this gives
    // /usr/share/brivel-ble-tool.
    const QString shared = QDir::cleanPath(programDir + QStringLiteral("/../share/brivel-ble-tool"));
    return holdsAssets(shared) ? shared : programDir;
}

void Platform::setInstallDir(const QString& dir) { g_installDir = dir; }

QString Platform::privateStorageDir() {
    QString dir = g_privateDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : g_privateDir;
    // mkpath makes missing parents too and accepts an existing folder, so it can run at each call,
    // also after the override has changed.
    QDir().mkpath(dir);
    return dir;
}

void Platform::setPrivateStorageDir(const QString& dir) { g_privateDir = dir; }

QString Platform::documentsDir() {
    return g_documentsDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : g_documentsDir;
}

void Platform::setDocumentsDir(const QString& dir) { g_documentsDir = dir; }

QString Platform::deviceLanguage() {
    // The language the device's user interface speaks, which can differ from its region format.
    QLocale locale(g_localeName);
    // Without an override, the first user-interface language is the preferred one; an empty list
    // falls back to the system's locale.
    if (g_localeName.isEmpty()) {
        const QStringList ui = QLocale::system().uiLanguages();
        locale = ui.isEmpty() ? QLocale::system() : QLocale(ui.first());
    }
    // The script decides before the territory: "zh-Hans-HK" is Simplified and gives "zh-CN"
    // although Hong Kong is in the list.
    if (locale.language() == QLocale::Chinese) {
        const bool traditional = locale.script() == QLocale::TraditionalChineseScript ||
                                 (locale.script() == QLocale::AnyScript &&
                                  (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong ||
                                   locale.territory() == QLocale::Macao));
        if (traditional) return QStringLiteral("zh-TW");
        return QStringLiteral("zh-CN");
    }
    const QString name = locale.name();  // "de_DE"
    return name.section('_', 0, 0);
}

void Platform::setDeviceLocaleName(const QString& bcp47) { g_localeName = bcp47; }

QString Platform::osDescription() {
    return g_osDescription.isEmpty() ? QSysInfo::prettyProductName() : g_osDescription;
}

void Platform::setOsDescription(const QString& text) { g_osDescription = text; }

void Platform::returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // A fixed threshold: glibc would otherwise raise it to the size of the first large block
    // freed, and every later picture of that size would come from the heap and stay there.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void Platform::collectGarbage() {
#if defined(__GLIBC__)
    // The argument is the slack to keep at the heap's top; 0 keeps as little as possible.
    malloc_trim(0);
#endif
}
