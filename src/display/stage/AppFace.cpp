/*
 * Chooses the font family for a language and falls back to kFallback where the system lacks it.
 * Every choice goes through installed(), which waits for the font warm-up before it asks the
 * database.
 */
#include "display/stage/AppFace.h"

#include <QFontDatabase>
#include <QHash>
#include <algorithm>

#include "base/Logger.h"
#include "display/stage/FontWarmUp.h"
#include "text/Translator.h"

namespace {
QString wantedFamily(const QString& language) {
    return language == QLatin1String("ja") ? AppFace::kJapanese : AppFace::kChinese;
}
}  // namespace

bool AppFace::installed(const QString& language) {
    // The font database is read once per run; a face installed meanwhile counts from the next.
    static QHash<QString, bool> known;
    FontWarmUp::wait();
    const QString wanted = wantedFamily(language);
    auto it = known.find(wanted);
    if (it == known.end()) {
        // Results are kept by family, not language: "de" and "zh-CN" share one entry, so a missing
        // face is logged once for both.
        it = known.insert(wanted, QFontDatabase::hasFamily(wanted));
        if (!*it) logger(Klass::of<AppFace>(), "the face {0} is not installed: texts use {1}", wanted, kFallback);
    }
    return *it;
}

QString AppFace::familyFor(const QString& language) {
    return installed(language) ? wantedFamily(language) : kFallback;
}

QString AppFace::family() { return familyFor(Translator::currentLang); }

QFont AppFace::font(qreal pixelSize, bool bold) {
    QFont f(family());
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setBold(bold);
    return f;
}
