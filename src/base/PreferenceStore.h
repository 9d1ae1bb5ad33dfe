#pragma once
// A named local key-value store of the runtime: one settings file per name in the private
// storage directory. Every write is saved at once; there is no later flush to forget.

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

class PreferenceStore {
public:
    // The store of that name, opened on first use and kept.
    static PreferenceStore& open(const QString& name);
    // Forgets every opened store (their files stay): for tests that change the storage directory.
    static void closeAll();

    const QString& name() const { return name_; }
    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    // Stores and saves.
    void write(const QString& key, const QVariant& value);
    QString filePath() const;
    // False when the file could not be read or written; true again once a write made it sound.
    bool healthy() const;

private:
    explicit PreferenceStore(QString name);

    QString name_;
    std::unique_ptr<QSettings> settings_;
};
