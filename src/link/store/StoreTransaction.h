#pragma once
// One transaction on a database connection: begun on construction, rolled back on destruction
// unless commit() succeeded first, so an early return or a failed statement never leaves half a
// change behind. Never throws.

#include <QSqlDatabase>
#include <QSqlError>

class StoreTransaction final {
public:
    explicit StoreTransaction(QSqlDatabase db);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // Whether the transaction began; a statement run when it did not would commit on its own.
    bool active() const { return active_; }
    // Makes the change durable; false (and the change is rolled back) when the commit fails.
    bool commit();
    // The driver's error, and its text, for the last failure of begin or commit.
    const QSqlError& error() const { return error_; }
    QString errorText() const { return error_.text(); }

private:
    QSqlDatabase db_;
    bool active_ = false;
    QSqlError error_;
};
