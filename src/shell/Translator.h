#pragma once
// The display text of every English text. (First form: English only; the catalogues follow.)

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>
#include <functional>

class Translator {
public:
    static inline QString currentLang = QStringLiteral("en");
    static inline QList<QPair<QString, QString>> languages;

    static void initializeLanguageList(std::function<void()> initedFun = {}) {
        languages = {{"en", "English"}};
        if (initedFun) initedFun();
    }
    // Marks a literal as a text to translate later (the catalogue check finds it) and returns it.
    static QString noop(const QString& s) { return s; }

    static QString map(const QString& s, const QVariantMap& context = {}) {
        Q_UNUSED(context);
        return s;
    }
};
