/*
 * Ties each preference to its store and key, while PreferenceStore does the saving. Some getters
 * also write: the tip flags and the Pimlo threshold store their default when the key is absent.
 * The Quillet threshold and the canvas zoom only return a fallback, and an absent language comes
 * back empty.
 */
#include "base/Preferences.h"

#include "base/PreferenceStore.h"
#include "base/GlobalState.h"
#include "base/ShareObjMannage.h"

// Writes only when the key is absent, so a false stored by a setter survives later reads.
bool Preferences::flagStoringTrue(const QString& key) {
    PreferenceStore& store = PreferenceStore::open(BRIVEL);
    if (!store.contains(key)) store.write(key, true);
    return store.value(key).toBool();
}

bool Preferences::tarvikTip() { return flagStoringTrue(TARVIK_TIP); }
void Preferences::setTarvikTip(bool show) { PreferenceStore::open(BRIVEL).write(TARVIK_TIP, show); }

bool Preferences::tarvikDIYTip() { return flagStoringTrue(TARVIK_DIY_TIP); }
void Preferences::setTarvikDIYTip(bool show) { PreferenceStore::open(BRIVEL).write(TARVIK_DIY_TIP, show); }

unsigned Preferences::quilletThreshold() { return ShareObjMannage::getUintData(QUILLET_THRESHOLD); }
void Preferences::setQuilletThreshold(unsigned value) { ShareObjMannage::setShareData(QUILLET_THRESHOLD, value); }

QString Preferences::storedLang() { return PreferenceStore::open(BRIVEL_TOOL).value(LANG).toString(); }
void Preferences::setStoredLang(const QString& code) { PreferenceStore::open(BRIVEL_TOOL).write(LANG, code); }

QString Preferences::pimloThreshold() {
    PreferenceStore& store = PreferenceStore::open(BRIVEL_TOOL_PIMLO);
    if (!store.contains(THRESHOLD)) store.write(THRESHOLD, kPimloThresholdDefault);
    return store.value(THRESHOLD).toString();
}

void Preferences::setPimloThreshold(const QString& value) { PreferenceStore::open(BRIVEL_TOOL_PIMLO).write(THRESHOLD, value); }

// Only the balanceCar model gets a store of its own; an unknown model shares the Tarvik one.
QString Preferences::diyStoreName(const QString& model) {
    return model == GlobalState::balanceCar ? BRIVEL_TOOL_WENDAL : BRIVEL_TOOL_TARVIK;
}

PreferenceStore& Preferences::diyStore(const QString& model) { return PreferenceStore::open(diyStoreName(model)); }

int Preferences::codingZoom(const QString& model) {
    bool ok = false;
    const int percent = PreferenceStore::open(BRIVEL_TOOL).value(QStringLiteral("codingZoom") + model).toInt(&ok);
    // An absent key or text such as "abc" leaves ok false, and a stored 0 or -20 fails the second
    // test; all read as 100, so the result is above zero.
    return ok && percent > 0 ? percent : 100;
}

void Preferences::setCodingZoom(const QString& model, int percent) {
    PreferenceStore::open(BRIVEL_TOOL).write(QStringLiteral("codingZoom") + model, percent);
}
