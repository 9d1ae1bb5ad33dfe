/*
 * Tracks in active_ whether a transaction is still open, so that the destructor rolls back only an
 * unfinished one.
 */
#include "link/store/StoreTransaction.h"

StoreTransaction::StoreTransaction(QSqlDatabase db) : db_(std::move(db)) {
    active_ = db_.isOpen() && db_.transaction();
    if (!active_) error_ = db_.lastError();
}

StoreTransaction::~StoreTransaction() {
    if (active_) db_.rollback();
}

bool StoreTransaction::commit() {
    if (!active_) return false;
    if (db_.commit()) {
        active_ = false;
        return true;
    }
    // Read before the rollback, which can replace the error.
    error_ = db_.lastError();
    db_.rollback();
    active_ = false;
    return false;
}
