#pragma once
// A project store of its own for each test, in a temporary folder: what the store has for the
// user and what it logs are caught, and RawDb looks at the file behind the store's back.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

#include "link/store/DataManager.h"
#include "base/Logger.h"

// A connection of its own to a database file.
class RawDb {
public:
    explicit RawDb(const QString& path) : name_(QStringLiteral("raw-%1").arg(++count_)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawDb() {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs a statement; true when it went through.
    bool exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        return q.exec();
    }
    // The first column of every row of a query, as texts.
    QStringList column(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        QStringList out;
        if (!q.exec()) return {QStringLiteral("error: ") + q.lastError().text()};
        while (q.next()) out << q.value(0).toString();
        return out;
    }

private:
    QString name_;
    static inline int count_ = 0;
};

// While it lives, no file of this process may grow: every write to a file fails as on a full
// disk. Keep expectations outside its life, as their messages may go to a file.
class NoRoomForFiles {
public:
    NoRoomForFiles() {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit none = old_;
        none.rlim_cur = 0;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending us
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    NoRoomForFiles(const NoRoomForFiles&) = delete;
    NoRoomForFiles& operator=(const NoRoomForFiles&) = delete;

private:
    rlimit old_{};
    void (*previous_)(int) = SIG_DFL;
};

struct Told {
    QString message;
    bool isWarn = false;
    bool operator==(const Told&) const = default;
};

// What a user who reads every report at once is told by `report`: it, then what follows it.
inline void readAtOnce(const DataManager::Report& report, QList<Told>& told) {
    told << Told{report.text, report.isWarning};
    if (report.read) report.read();
    if (report.next) readAtOnce(*report.next, told);
}

inline void PrintTo(const Told& t, std::ostream* os) {
    *os << (t.isWarn ? "warning \"" : "notice \"") << t.message.toStdString() << '"';
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        DataManager::setStorePath(path());
        sink_ = DebugLog::setSink([this](const QString& line) { log_ << line; });
    }
    void TearDown() override {
        DataManager::setStorePath({});
        DebugLog::setSink(sink_);
    }
    // What the last operation told the user, who read each report at once and pressed OK.
    static QList<Told> told() {
        QList<Told> out;
        for (const DataManager::Report& r : QList(store().reports())) readAtOnce(r, out);
        return out;
    }

    QString path() const { return dir_.filePath(DataManager::FILE_NAME); }
    static DataManager& store() { return DataManager::getInstance(); }
    // Closes the store, as at the end of a run; the next use opens the file again.
    static void restart() { DataManager::releaseInstance(); }
    static ProjectRow project(int modelId, const QString& json) { return ProjectRow{-1, modelId, json, {}}; }

    QTemporaryDir dir_;
    QStringList log_;
    DebugLog::Sink sink_;
};
