/*
 * Sorts an opened database into usable, damaged or unavailable, and renames a file out of the way.
 * The inspection goes from SQLite's own check to the schema and then to the columns of the project
 * table, and the first problem found decides. A failed statement goes through fromError, which
 * tells unreadable bytes from other failures. The inspection itself moves nothing; that is a
 * separate call.
 */
#include "link/store/StoreFile.h"

#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include "base/Logger.h"

namespace {
// SQLite's primary result codes that mean the bytes are not a database it can read.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADb = 26;

const QStringList kJournalSuffixes{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
const QStringList kProjectColumns{QStringLiteral("projectId"), QStringLiteral("modelId"), QStringLiteral("json"),
                                  QStringLiteral("name")};

// Extended codes carry the primary one in their low byte, so 267 becomes 11 and still counts as
// corrupt.
int primaryCode(const QSqlError& error) { return error.nativeErrorCode().toInt() & 0xff; }
}  // namespace

StoreFile::Verdict StoreFile::fromError(const QString& what, int nativeCode, const QString& text) {
    // Other codes, such as 5 for a locked file or 0 when the driver gave none, mean Unavailable,
    // so a file that may be readable later is not called damaged.
    const bool damaged = nativeCode == kSqliteCorrupt || nativeCode == kSqliteNotADb;
    return {damaged ? State::Damaged : State::Unavailable,
            StringUtil::substitute("{0} failed ({1}): {2}", what, nativeCode, text), nativeCode};
}

StoreFile::Verdict StoreFile::inspect(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check")))
        return fromError(QStringLiteral("the check"), primaryCode(q.lastError()), q.lastError().text());
    QStringList problems;
    while (q.next()) problems << q.value(0).toString();
    // next() returns false both at the end and on an error; without this test a check that broke
    // off would be judged by the rows read so far.
    if (q.lastError().isValid())
        return fromError(QStringLiteral("the check"), primaryCode(q.lastError()), q.lastError().text());
    if (problems != QStringList{QStringLiteral("ok")})
        return {State::Damaged, QStringLiteral("the check found: ") + problems.join(QStringLiteral("; ")).left(400)};

    if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master")))
        return fromError(QStringLiteral("reading the schema"), primaryCode(q.lastError()), q.lastError().text());
    bool hasProject = false;
    QStringList foreign;
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        if (name.startsWith(QStringLiteral("sqlite_"))) continue;
        if (type == QStringLiteral("table") && name == QStringLiteral("project")) hasProject = true;
        else if (!(type == QStringLiteral("table") && name == QStringLiteral("model"))) foreign << name;
    }
    // Other objects matter only when there is no project table: a file holding just "notes" is
    // refused, while one with "project" and "notes" goes on to the column test.
    if (!hasProject) {
        // Nothing but our own model table: a store whose making was cut short; it can be finished.
        if (foreign.isEmpty()) return {State::Usable, {}};
        return {State::Damaged, QStringLiteral("another program's database (") + foreign.join(QStringLiteral(", ")) + ')'};
    }

    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    q.addBindValue(QStringLiteral("project"));
    if (!q.exec()) return fromError(QStringLiteral("reading the columns"), primaryCode(q.lastError()), q.lastError().text());
    QSet<QString> columns;
    while (q.next()) columns.insert(q.value(0).toString());
    QStringList missing;
    for (const QString& c : kProjectColumns)
        if (!columns.contains(c)) missing << c;
    if (!missing.isEmpty())
        return {State::Damaged, QStringLiteral("its project table lacks ") + missing.join(QStringLiteral(", "))};
    return {State::Usable, {}};
}

QString StoreFile::asideName(const QString& path, const QDateTime& when) {
    const QString base = path + QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    // A leftover journal file alone also blocks a name, because QFile::rename does not overwrite
    // and the companions take the same name.
    auto taken = [](const QString& n) {
        if (QFile::exists(n)) return true;
        for (const QString& s : kJournalSuffixes)
            if (QFile::exists(n + s)) return true;
        return false;
    };
    for (int i = 2; taken(name); ++i) name = base + '-' + QString::number(i);
    return name;
}

QString StoreFile::moveAside(const QString& path, const QDateTime& when, QString* error) {
    const QString target = asideName(path, when);
    QFile file(path);
    // The database goes first: when it cannot be moved, its journal files are still untouched
    // beside it.
    if (!file.rename(target)) {
        if (error) *error = file.errorString();
        return {};
    }
    // The journal files belong to the moved file. Left behind, they would meet the fresh store,
    // which SQLite guards against for an empty file; a person looking at the old one needs them.
    for (const QString& s : kJournalSuffixes) {
        // A companion that cannot be renamed is deleted; if that fails too, it is logged and the
        // move still counts.
        QFile companion(path + s);
        if (companion.exists() && !companion.rename(target + s) && !companion.remove())
            logger(Klass::of<StoreFile>(), "{0} stayed where it was: {1}", path + s, companion.errorString());
    }
    return target;
}
