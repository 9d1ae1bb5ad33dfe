#include "app/KeyboardChoice.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>

bool KeyboardChoice::useOnScreen(Ask ask, const Environment& env, const Probe& touchScreen, const Probe& pluginInstalled) {
    if (!env("QT_IM_MODULE").isEmpty()) return false;  // the session named one
    if (ask == Ask::OnScreen) return pluginInstalled();
    // IBus and fcitx sessions bring their own on-screen keyboards and their own ways of typing
    // Chinese and Japanese; a Wayland compositor shows its keyboard through text input.
    for (const char* name : {"GTK_IM_MODULE", "XMODIFIERS", "WAYLAND_DISPLAY"})
        if (!env(name).isEmpty()) return false;
    return touchScreen() && pluginInstalled();
}

bool KeyboardChoice::listsTouchScreen(const QByteArray& devices) {
    // One paragraph per device; a bit field is hexadecimal words, the lowest bits last.
    auto lowestWord = [](const QByteArray& value) {
        const QList<QByteArray> words = value.trimmed().split(' ');
        return words.last().toULongLong(nullptr, 16);
    };
    bool direct = false, absolute = false;
    for (const QByteArray& raw : devices.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) {
            if (direct && absolute) return true;
            direct = absolute = false;
        } else if (line.startsWith("B: PROP=")) {
            direct = lowestWord(line.mid(8)) & (1u << 1);  // INPUT_PROP_DIRECT
        } else if (line.startsWith("B: ABS=")) {
            absolute = (lowestWord(line.mid(7)) & 0x3) == 0x3;  // ABS_X and ABS_Y, bits 0 and 1
        }
    }
    return direct && absolute;
}

void KeyboardChoice::apply(Ask ask) {
    // The device list and the plugin folders are read only when the session leaves the choice
    // open: a desktop with an input method of its own starts without them.
    const auto touchScreen = [] {
        QFile devices(QStringLiteral("/proc/bus/input/devices"));
        return devices.open(QIODevice::ReadOnly) && listsTouchScreen(devices.readAll());
    };
    const auto installed = [] {
        const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        const QString qml = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
        // The plugin, and the QML modules its panel is made of (Debian ships them apart).
        bool found = !QDir(plugins + QStringLiteral("/platforminputcontexts"))
                          .entryList({QStringLiteral("*qtvirtualkeyboard*")}, QDir::Files)
                          .isEmpty();
        for (const char* module : {"QtQuick/VirtualKeyboard", "QtQml/WorkerScript", "QtQuick/Layouts",
                                   "QtQuick/Window", "Qt/labs/folderlistmodel"})
            found = found && QFile::exists(qml + QLatin1Char('/') + QLatin1String(module) + QStringLiteral("/qmldir"));
        return found;
    };
    const auto env = [](const char* name) { return qgetenv(name); };
    if (useOnScreen(ask, env, touchScreen, installed)) qputenv("QT_IM_MODULE", MODULE);
}
