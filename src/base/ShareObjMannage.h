#pragma once
// Static access to the preference store "brivel" for values that have a fixed fallback, such
// as the Quillet's threshold. The store is opened once, on first use; each write is saved at
// once.

#include <QString>
#include <QVariant>

class ShareObjMannage {
public:
    // Used when a key is absent; nothing is stored then.
    static constexpr unsigned kAbsentUint = 500;

    // The value under `dataName` as an unsigned integer, or 500 when the key is absent. A
    // stored value that is no unsigned number reads as 0.
    static unsigned getUintData(const QString& dataName);
    // Stores `data` under `dataName` and saves the store.
    static void setShareData(const QString& dataName, const QVariant& data);
};
