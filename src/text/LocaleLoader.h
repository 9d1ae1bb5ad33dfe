#pragma once
// The translator's own loader for the language list and the catalogues, separate from the
// shared asset manager. Files are read on the frame clock, never during the request: a load
// asked for between frames completes in the next frame, and one asked for by a completion
// (the list's completion asking for the start language's catalogue) completes in the same
// reading pass. So the list and the start catalogue are both in place after the first frame,
// before any asset sheet (which needs at least one frame) can announce the start.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "base/FrameClock.h"

class LocaleLoader {
public:
    using Done = std::function<void(bool found, const QByteArray& bytes)>;

    // `dir`: the folder read from; empty means "assets/locale" of the install directory as it
    // is when a file is read.
    explicit LocaleLoader(QString dir = {});
    ~LocaleLoader();
    LocaleLoader(const LocaleLoader&) = delete;
    LocaleLoader& operator=(const LocaleLoader&) = delete;

    // Reads `fileName` from the folder and calls `done` with its bytes, or with found = false
    // when it cannot be read. A name that is not a plain file name (a path) is never read.
    void load(const QString& fileName, Done done);
    bool isLoading() const { return !queue_.isEmpty(); }
    // Drops every load not yet done, without calling back.
    void cancel();

    static QString defaultDir();

private:
    struct Request {
        QString fileName;
        Done done;
    };
    void drain();

    QString dir_;
    QList<Request> queue_;
    FrameClock::Id pending_ = 0;
    bool draining_ = false;
};
