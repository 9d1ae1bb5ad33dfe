#include "app/RadioModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>
#include <optional>

#include "base/Logger.h"

namespace {
struct LoadState {
    bool tried = false;
    std::optional<RadioModule> module;
    QString problem;
    QString fileForTests;
};

LoadState& state() {
    static LoadState s;
    return s;
}

const RadioModule* fail(const QString& why) {
    state().problem = why;
    logger(Klass::of<RadioModule>(), "the radio module could not be loaded: {0}", why);
    return nullptr;
}
}  // namespace

QStringList RadioModule::candidates() {
    if (!state().fileForTests.isEmpty()) return {state().fileForTests};
    if (!QCoreApplication::instance()) return {};
    const QString dir = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(BRIVEL_RADIO_MODULE_FILE);
    return {dir + QLatin1Char('/') + name,
            QDir::cleanPath(dir + QStringLiteral("/" BRIVEL_RADIO_MODULE_INSTALLED "/") + name)};
}

const RadioModule* RadioModule::load() {
    LoadState& s = state();
    if (s.tried) return s.module ? &*s.module : nullptr;
    const QStringList files = candidates();
    // The places are known from the program's folder, which only the application object knows:
    // without one the next call tries again.
    if (files.isEmpty()) return fail(QStringLiteral("there is no application object yet"));
    s.tried = true;

    QString file;
    for (const QString& f : files)
        if (QFileInfo(f).isFile()) {
            file = f;
            break;
        }
    if (file.isEmpty()) return fail(QStringLiteral("none of %1 is there").arg(files.join(QStringLiteral(", "))));

    // Every symbol is resolved now: one the program lacks fails the load here, not a call later.
    // The library object may go; the module stays loaded.
    QLibrary library(file);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) return fail(library.errorString());
    const auto version = reinterpret_cast<const char* (*)()>(library.resolve("brivel_radio_version"));
    const auto create = reinterpret_cast<Create>(library.resolve("brivel_radio_create_central"));
    const auto listed = reinterpret_cast<AdapterListed>(library.resolve("brivel_radio_adapter_listed"));
    if (!version || !create || !listed) return fail(QStringLiteral("%1 is not the radio module").arg(file));
    if (std::strcmp(version(), BRIVEL_VERSION) != 0)
        return fail(QStringLiteral("%1 is of version %2, the app of %3").arg(file, QString::fromUtf8(version()),
                                                                             QStringLiteral(BRIVEL_VERSION)));
    s.module.emplace(create, listed);
    s.problem.clear();
    logger(Klass::of<RadioModule>(), "the radio module is loaded from {0}", file);
    return &*s.module;
}

QString RadioModule::problem() { return state().problem; }

void RadioModule::useFileForTests(const QString& file) {
    LoadState& s = state();
    s.fileForTests = file;
    s.tried = false;
    s.module.reset();
    s.problem.clear();
}
