#pragma once
// A project store of its own for each test, in a temporary folder: what the store tells the
// user and what it logs are caught, and RawDb looks at the file behind the store's back.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>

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

struct Told {
    QString message;
    bool isWarn = false;
    bool operator==(const Told&) const = default;
};

inline void PrintTo(const Told& t, std::ostream* os) {
    *os << (t.isWarn ? "warning \"" : "notice \"") << t.message.toStdString() << '"';
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        DataManager::setStorePath(path());
        DataManager::setNotifier([this](const QString& message, bool isWarn, std::function<void()> then) {
            told_ << Told{message, isWarn};
            if (then) then();  // the user reads it and presses OK at once
        });
        sink_ = DebugLog::setSink([this](const QString& line) { log_ << line; });
    }
    void TearDown() override {
        DataManager::setStorePath({});
        DataManager::setNotifier({});
        DebugLog::setSink(sink_);
    }

    QString path() const { return dir_.filePath(DataManager::FILE_NAME); }
    static DataManager& store() { return DataManager::getInstance(); }
    // Closes the store, as at the end of a run; the next use opens the file again.
    static void restart() { DataManager::releaseInstance(); }
    static ProjectRow project(int modelId, const QString& json) { return ProjectRow{-1, modelId, json, {}}; }

    QTemporaryDir dir_;
    QList<Told> told_;
    QStringList log_;
    DebugLog::Sink sink_;
};
