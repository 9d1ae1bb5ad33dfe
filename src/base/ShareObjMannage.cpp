/*
 * Passes values through to the "brivel" store.
 */
#include "base/ShareObjMannage.h"

#include "base/PreferenceStore.h"
#include "base/Preferences.h"

unsigned ShareObjMannage::getUintData(const QString& dataName) {
    const PreferenceStore& store = PreferenceStore::open(Preferences::BRIVEL);
    // Asked first because toUInt() would turn an absent value into 0, not the 500 fallback.
    if (!store.contains(dataName)) return kAbsentUint;
    return store.value(dataName).toUInt();
}

void ShareObjMannage::setShareData(const QString& dataName, const QVariant& data) {
    PreferenceStore::open(Preferences::BRIVEL).write(dataName, data);
}
