#include "base/PreferenceStore.h"

#include <QDir>
#include <QHash>

#include "base/Platform.h"

namespace {
QHash<QString, PreferenceStore*>& stores() {
    static QHash<QString, PreferenceStore*> s;
    return s;
}
}  // namespace

PreferenceStore& PreferenceStore::open(const QString& name) {
    auto& all = stores();
    auto it = all.find(name);
    if (it == all.end()) it = all.insert(name, new PreferenceStore(name));
    return **it;
}

void PreferenceStore::closeAll() {
    qDeleteAll(stores());
    stores().clear();
}

PreferenceStore::PreferenceStore(QString name) : name_(std::move(name)) {
    const QString dir = Platform::privateStorageDir() + "/Preferences";
    QDir().mkpath(dir);
    settings_ = std::make_unique<QSettings>(dir + "/" + name_ + ".ini", QSettings::IniFormat);
}

bool PreferenceStore::contains(const QString& key) const { return settings_->contains(key); }

QVariant PreferenceStore::value(const QString& key, const QVariant& fallback) const {
    return settings_->value(key, fallback);
}

void PreferenceStore::write(const QString& key, const QVariant& value) {
    settings_->setValue(key, value);
    settings_->sync();
    if (settings_->status() == QSettings::FormatError) {
        // QSettings keeps the first error it met, here the one reading a damaged file, even
        // after a good write: read the file again to learn whether it is sound now.
        auto fresh = std::make_unique<QSettings>(settings_->fileName(), QSettings::IniFormat);
        if (fresh->status() == QSettings::NoError) settings_ = std::move(fresh);
    }
}

QString PreferenceStore::filePath() const { return settings_->fileName(); }

bool PreferenceStore::healthy() const { return settings_->status() == QSettings::NoError; }
