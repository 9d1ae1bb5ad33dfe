#pragma once
// The display text of every English text. English is the source language and has no
// catalogue; each other language has one PO catalogue, "<code>.po" in "assets/locale", and the
// offered languages are listed in "assets/locale/lang_list.txt". The language is chosen on the
// first start from the device's language, can be changed by the user, and is remembered under
// "lang" in the store "BrivelTool".
//
// Loading runs on the frame clock (LocaleLoader): until a language's catalogue has arrived
// every lookup gives the English text. The list and the start language's catalogue are read in
// the first frame after `initializeLanguageList`, before the asset sheet can have loaded.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class Translator {
public:
    using Callback = std::function<void()>;

    // The code of the language in use.
    static inline QString currentLang = QStringLiteral("en");
    // The offered languages as (code, display name), in the list file's order.
    static inline QList<QPair<QString, QString>> languages;

    // Loads the language list; then builds `languages`, chooses the start language
    // (getLocalLang) and activates it, passing `initedFun` on. A list file without any usable
    // line gives the list ("en", "English") alone.
    static void initializeLanguageList(Callback initedFun = {});

    // The start language: the stored code, else the device's language; "en" if that is not a
    // listed code. The result is stored (and saved) under "lang".
    static QString getLocalLang();

    // Activates a language without storing it: the dictionary is emptied and `currentLang` set
    // at once; "en" calls back at once, any other code when its catalogue has been read (a
    // missing catalogue leaves the dictionary empty). A later activation supersedes a load
    // still under way: the earlier catalogue is then dropped, though its callback still runs.
    static void setLanguageValue(const QString& lang, Callback callBack = {});

    // The user's choice: does nothing at all (no callback either) when `lang` is the stored
    // language; otherwise activates it and stores it ("en" for an empty code).
    static void setLanguage(const QString& lang, Callback callBack = {});

    // The code of the first listed language with that display name; "en" if there is none.
    static QString mapLang(const QString& displayName);

    // Marks a literal as a text to translate later (the catalogue check finds it), unchanged.
    static QString noop(const QString& s) { return s; }

    // The text to show for the English text `s`: the catalogue's text, or `s` itself when
    // there is none or it is empty. With a context, each "{name}" of the result (first
    // occurrence) then takes the context's text for that name.
    static QString map(const QString& s, const QVariantMap& context = {});

    // Reads "lang_list.txt": one "code,display name" per line, fields trimmed, lines with
    // fewer than two fields skipped, fields after the second ignored.
    static QList<QPair<QString, QString>> readLanguageList(const QByteArray& data);

    // The listed codes, in list order.
    static const QStringList& codes() { return codes_; }
    // Whether a list or catalogue load is still under way.
    static bool isLoading();
    static qsizetype dictionarySize() { return dictionary_.size(); }

    // Puts everything back as at process start, pending loads dropped: for tests.
    static void resetForTests();

private:
    static void buildList(const QByteArray& data);

    static inline QStringList codes_;
    static inline QHash<QString, QString> dictionary_;
    // Counts activations, so that a superseded load does not fill the dictionary.
    static inline quint64 activation_ = 0;
};
