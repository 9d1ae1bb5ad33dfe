/*
 * Answers each setting lookup from one cached table: values() parses the file into it on the first
 * lookup, and reload() empties it, which also ends the life of any reference values() gave out.
 */
#include "base/AppSettings.h"

#include <QFile>
#include <QXmlStreamReader>
#include <optional>

#include "base/Platform.h"
#include "base/Logger.h"
#include "base/PathImpl.h"

namespace {
std::optional<QHash<QString, QString>>& cache() {
    static std::optional<QHash<QString, QString>> c;
    return c;
}
}  // namespace

QHash<QString, QString> AppSettings::parse(const QByteArray& xml) {
    QHash<QString, QString> out;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement()) return out;  // the root
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        // A fault inside an element ends the loop before the insert, so a half-read value is never
        // stored.
        if (reader.hasError()) break;
        out.insert(name, text);
    }
    return out;
}

const QHash<QString, QString>& AppSettings::values() {
    if (!cache()) {
        const QString file = PathImpl(Platform::installDir()).settings();
        QFile in(file);
        if (in.open(QIODevice::ReadOnly)) {
            cache() = parse(in.readAll());
        } else {
            // An empty table is cached too, so a missing file is tried and logged once, not at
            // every lookup.
            logger(Klass::of<AppSettings>(), "no settings at {0}", file);
            cache() = QHash<QString, QString>();
        }
    }
    return *cache();
}

QString AppSettings::value(const QString& name) { return values().value(name); }

QString AppSettings::makerWebsite() {
    const QString site = value(MAKER_WEBSITE);
    return site.isEmpty() ? kShippedWebsite : site;
}

void AppSettings::reload() { cache().reset(); }
