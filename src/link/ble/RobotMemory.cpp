/*
 * Keeps the remembered modules and nicknames as plain keys in one preference store. linked records
 * a module with its lost flag already set, linkEnded settles the flag, and reconnectOffer reads it
 * to decide whether the module is offered back.
 */
#include "link/ble/RobotMemory.h"

#include "base/PreferenceStore.h"

namespace {
PreferenceStore& store() { return PreferenceStore::open(RobotMemory::STORE); }

// A model name goes into a key as its letters and digits only.
QString modelKey(const QString& model, const char* field) {
    // Model "AB-1" with field "name" gives "last/AB1/name"; names that differ only in punctuation
    // share one record.
    QString clean;
    for (QChar c : model)
        if (c.isLetterOrNumber() && c.unicode() < 128) clean += c;
    return QStringLiteral("last/%1/%2").arg(clean, QLatin1String(field));
}
}  // namespace

QString RobotMemory::keyOf(const QString& identifier) {
    // "a4:c1:38" gives "A4C138", so separators and letter case make no difference to a nickname's
    // key.
    QString hex;
    for (QChar c : identifier)
        if (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) hex += c.toUpper();
    return hex;
}

BleDevice RobotMemory::lastModule(const QString& model) {
    if (model.isEmpty()) return {};
    const QString id = store().value(modelKey(model, "identifier")).toString();
    if (id.isEmpty()) return {};
    return {id, store().value(modelKey(model, "name")).toString()};
}

BleDevice RobotMemory::reconnectOffer(const QString& model) {
    const BleDevice last = lastModule(model);
    // A link still marked up was never seen to end (the app went away meanwhile): lost too.
    if (!last.isValid() || !store().value(modelKey(model, "lost"), true).toBool()) return {};
    return last;
}

void RobotMemory::linked(const QString& model, const BleDevice& device) {
    if (model.isEmpty() || !device.isValid()) return;
    store().write(modelKey(model, "identifier"), device.identifier);
    store().write(modelKey(model, "name"), device.name);
    store().write(modelKey(model, "lost"), true);
}

void RobotMemory::linkEnded(const QString& model, const BleDevice& device, bool lost) {
    // Only the module on record may change the flag: a late end of an earlier module leaves the
    // newer record alone.
    if (lastModule(model) != device) return;
    store().write(modelKey(model, "lost"), lost);
}

void RobotMemory::forget(const QString& model) {
    if (model.isEmpty()) return;
    // Keys are overwritten, never deleted.
    store().write(modelKey(model, "identifier"), QString());
    store().write(modelKey(model, "name"), QString());
    store().write(modelKey(model, "lost"), false);
}

QString RobotMemory::nickname(const QString& identifier) {
    const QString key = keyOf(identifier);
    if (key.isEmpty()) return {};
    return store().value(QStringLiteral("nickname/") + key).toString();
}

void RobotMemory::setNickname(const QString& identifier, const QString& nickname) {
    const QString key = keyOf(identifier);
    if (key.isEmpty()) return;
    store().write(QStringLiteral("nickname/") + key, cleanNickname(nickname));
}

QString RobotMemory::cleanNickname(const QString& nickname) {
    QString out;
    // simplified turns inner tabs and line breaks into single spaces first, so dropping control
    // characters does not join two words.
    for (QChar c : nickname.simplified()) {
        if (c.category() == QChar::Other_Control) continue;
        out += c;
    }
    out = out.trimmed();
    // Never cut a pair of surrogates in half.
    qsizetype n = 0, i = 0;
    // i counts UTF-16 units and n characters: sixteen emoji of two units each stop at n = 16 with
    // i = 32.
    while (i < out.size() && n < kNicknameMax) {
        i += (out.at(i).isHighSurrogate() && i + 1 < out.size()) ? 2 : 1;
        ++n;
    }
    // The cut can fall right after a space, hence the second trim.
    return out.left(i).trimmed();
}
