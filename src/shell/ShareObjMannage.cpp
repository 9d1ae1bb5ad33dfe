/*
 * Reads and writes named values in one preference store; a missing name reads as kAbsentUint,
 * while a stored value that is no number reads as 0.
 */
#include "shell/ShareObjMannage.h"

#include "platform/PreferenceStore.h"
#include "shell/Preferences.h"

unsigned ShareObjMannage::getUintData(const QString& dataName) {
    const PreferenceStore& store = PreferenceStore::open(Preferences::BRIVEL);
    if (!store.contains(dataName)) return kAbsentUint;
    return store.value(dataName).toUInt();
}

void ShareObjMannage::setShareData(const QString& dataName, const QVariant& data) {
    PreferenceStore::open(Preferences::BRIVEL).write(dataName, data);
}
