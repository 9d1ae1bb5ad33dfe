/*
 * Finds a shared library, loads it once and hands out its entry points. load() takes the first
 * existing file from candidates(), resolves the symbols, checks the version and only then fills
 * entries_. The outcome is remembered in tried_ and entries_, so later calls return at once. Each
 * failure goes through fail(), which records and logs the reason.
 */
#include "base/PrivateModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>
#include <utility>

PrivateModule::PrivateModule(QString name, Klass klass, QString file, QByteArray versionSymbol,
                             QList<QByteArray> symbols)
    : name_(std::move(name)),
      klass_(std::move(klass)),
      file_(std::move(file)),
      versionSymbol_(std::move(versionSymbol)),
      symbols_(std::move(symbols)) {}

// Returns null so that load() can report a problem and leave in one statement.
const QList<QFunctionPointer>* PrivateModule::fail(const QString& why) {
    problem_ = why;
    logger(klass_, "the {0} module could not be loaded: {1}", name_, why);
    return nullptr;
}

QStringList PrivateModule::candidates() const {
    if (!fileForTests_.isEmpty()) return {fileForTests_};
    if (!QCoreApplication::instance()) return {};
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QLatin1Char('/') + file_,
            QDir::cleanPath(dir + QStringLiteral("/" BRIVEL_MODULE_INSTALLED "/") + file_)};
}

const QList<QFunctionPointer>* PrivateModule::load() {
    // After a first attempt, empty entries_ stand for failure; the reason is not logged again.
    if (tried_) return entries_.isEmpty() ? nullptr : &entries_;
    const QStringList files = candidates();
    // The places are known from the program's folder, which only the application object knows:
    // without one the next call tries again.
    if (files.isEmpty()) return fail(QStringLiteral("there is no application object yet"));
    // Set before the search, so a missing or unsuitable file is not tried again until
    // useFileForTests() resets the flag.
    tried_ = true;

    QString file;
    for (const QString& f : files)
        if (QFileInfo(f).isFile()) {
            // The first file found is final: if it fails to load, the second place is not tried.
            file = f;
            break;
        }
    if (file.isEmpty()) return fail(QStringLiteral("none of %1 is there").arg(files.join(QStringLiteral(", "))));

    // Every symbol is resolved now: one the program lacks fails the load here, not a call later.
    // The library object may go; the module stays loaded.
    QLibrary library(file);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) return fail(library.errorString());
    const auto version = reinterpret_cast<const char* (*)()>(library.resolve(versionSymbol_.constData()));
    QList<QFunctionPointer> entries;
    for (const QByteArray& symbol : std::as_const(symbols_)) entries << library.resolve(symbol.constData());
    // This test must come before version() is called, since an unresolved symbol is a null
    // pointer.
    if (!version || entries.contains(nullptr))
        return fail(QStringLiteral("%1 is not the %2 module").arg(file, name_));
    if (std::strcmp(version(), BRIVEL_VERSION) != 0)
        return fail(QStringLiteral("%1 is of version %2, the app of %3").arg(file, QString::fromUtf8(version()),
                                                                             QStringLiteral(BRIVEL_VERSION)));
    // Filled only after all checks have passed, so a rejected module never leaves its pointers
    // behind.
    entries_ = std::move(entries);
    problem_.clear();
    logger(klass_, "the {0} module is loaded from {1}", name_, file);
    return &entries_;
}

void PrivateModule::useFileForTests(const QString& file) {
    fileForTests_ = file;
    tried_ = false;
    // A list pointer that load() returned earlier refers to this same member and now sees it
    // empty.
    entries_.clear();
    problem_.clear();
}
