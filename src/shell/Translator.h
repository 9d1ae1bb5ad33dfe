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
    static QString map(const QString& s, const QVariantMap& context = {}) {
        Q_UNUSED(context);
        return s;
    }
};
