/*
 * Reads queued files in one pass on the frame clock. Loading a file appends a request and
 * schedules a drain unless one is pending or running; the drain takes requests in order and calls
 * each completion with the file's bytes. The destructor cancels, because the scheduled callback
 * holds a bare pointer to the loader.
 */
#include "text/LocaleLoader.h"

#include <QFile>

#include "base/Platform.h"

LocaleLoader::LocaleLoader(QString dir) : dir_(std::move(dir)) {}

LocaleLoader::~LocaleLoader() { cancel(); }

QString LocaleLoader::defaultDir() { return Platform::installDir() + QStringLiteral("/assets/locale"); }

void LocaleLoader::load(const QString& fileName, Done done) {
    queue_.append({fileName, std::move(done)});
    if (draining_ || FrameClock::shared().isPending(pending_)) return;
    pending_ = FrameClock::shared().callLater(0, [this] { drain(); });
}

void LocaleLoader::cancel() {
    queue_.clear();
    if (pending_) FrameClock::shared().cancel(pending_);
    pending_ = 0;
}

void LocaleLoader::drain() {
    pending_ = 0;
    draining_ = true;
    while (!queue_.isEmpty()) {
        // Taken off the queue before its completion runs, so that the completion may itself load
        // more files or cancel the rest.
        Request request = queue_.takeFirst();
        const bool plainName = !request.fileName.isEmpty() && !request.fileName.contains(QLatin1Char('/')) &&
                               !request.fileName.contains(QLatin1Char('\\')) && request.fileName != QLatin1String("..");
        QByteArray bytes;
        bool found = false;
        if (plainName) {
            QFile file((dir_.isEmpty() ? defaultDir() : dir_) + QLatin1Char('/') + request.fileName);
            if (file.open(QIODevice::ReadOnly)) {
                bytes = file.readAll();
                found = true;
            }
        }
        if (request.done) request.done(found, bytes);
    }
    draining_ = false;
}
