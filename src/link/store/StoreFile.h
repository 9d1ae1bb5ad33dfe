#pragma once
// What the project store finds in its file before it trusts it, and where a file it cannot
// trust goes. The inspection runs only reads (SQLite may still finish a transaction cut short,
// as any reader would), so a file that belongs to nobody we know, or that SQLite cannot read,
// is never overwritten. Moving aside keeps the file (and its journal files) under a dated name
// beside it, for a person to look at, so that a fresh store can take its place.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class StoreFile final {
public:
    enum class State {
        Usable,       // a project store, or an empty database that can become one
        Damaged,      // not a readable database, or another program's
        Unavailable,  // cannot be read now (locked, no access, out of memory): left alone
    };
    struct Verdict {
        State state = State::Unavailable;
        QString reason;  // for the debug log
        int code = 0;    // SQLite's primary result code of the failure, 0 without one
    };

    // Looks at the database behind an open connection without writing to it.
    static Verdict inspect(const QSqlDatabase& db);

    // "<path>.damaged-YYYYMMDD-HHMMSS" for that time; "-2", "-3", ... appended while taken.
    static QString asideName(const QString& path, const QDateTime& when);

    // Moves the file and its journal files ("-wal", "-shm", "-journal") to asideName(path, when).
    // Returns the new path of the file, or empty (with the reason in `error`) when it stayed.
    static QString moveAside(const QString& path, const QDateTime& when, QString* error);

private:
    static Verdict fromError(const QString& what, int nativeCode, const QString& text);
};
