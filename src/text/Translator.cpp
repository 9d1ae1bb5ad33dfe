/*
 * Looks texts up in one dictionary that an activation empties and a finished catalogue load
 * refills. Start-up is a chain: the loaded list gives the codes, the start language is checked
 * against them, and its own catalogue is then requested. A counter ties a load to the activation
 * that asked for it. All of this state is static, so the whole program shares one language.
 */
#include "text/Translator.h"

#include "base/Platform.h"
#include "text/LocaleLoader.h"
#include "base/Logger.h"
#include "text/PoReader.h"
#include "base/Preferences.h"
#include "base/StringUtil.h"
#include "text/StringUtils.h"
#include "text/TextLines.h"

namespace {
// Never destroyed: it may hold a call on the frame clock, which has no set end of life.
LocaleLoader& loader() {
    static auto* l = new LocaleLoader;
    return *l;
}
const QString kEnglish = QStringLiteral("en");
}  // namespace

QList<QPair<QString, QString>> Translator::readLanguageList(const QByteArray& data) {
    QList<QPair<QString, QString>> list;
    const QStringList lines = TextLines::split(data);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 2) continue;
        list.append({StringUtil::trim(fields[0]), StringUtil::trim(fields[1])});
    }
    return list;
}

void Translator::initializeLanguageList(Callback initedFun) {
    loader().load(QStringLiteral("lang_list.txt"), [initedFun](bool, const QByteArray& data) {
        buildList(data);
        // Needs the codes from buildList: with an empty codes_ getLocalLang would fall back to
        // "en" and store that over the user's choice.
        setLanguageValue(getLocalLang(), initedFun);
    });
}

void Translator::buildList(const QByteArray& data) {
    languages = readLanguageList(data);
    if (languages.isEmpty()) languages = {{kEnglish, QStringLiteral("English")}};
    codes_.clear();
    for (const auto& [code, name] : std::as_const(languages)) codes_ << code;
}

QString Translator::getLocalLang() {
    const QString stored = Preferences::storedLang();
    QString lang = stored.isEmpty() ? Platform::deviceLanguage() : stored;
    if (!codes_.contains(lang)) lang = kEnglish;
    // Writing the settings file costs a locked, synced write: only a new choice is worth one.
    if (lang != stored) Preferences::setStoredLang(lang);
    return lang;
}

void Translator::setLanguageValue(const QString& lang, Callback callBack) {
    dictionary_.clear();
    currentLang = lang;
    // Counted before the return for English too, so a catalogue still loading cannot fill the
    // dictionary after a switch to "en". With "de" and then "fr" as activations 1 and 2, the
    // callback for "de" holds 1, finds 2 and drops its data.
    const quint64 activation = ++activation_;
    if (lang == kEnglish) {
        if (callBack) callBack();
        return;
    }
    loader().load(lang + QStringLiteral(".po"), [lang, activation, callBack](bool found, const QByteArray& data) {
        if (activation == activation_) {
            if (found) dictionary_ = PoReader::read(data);
            else logger(Klass::of<Translator>(), "no catalogue for {0}", lang);
        }
        if (callBack) callBack();
    });
}

void Translator::setLanguage(const QString& lang, Callback callBack) {
    if (Preferences::storedLang() == lang) return;
    setLanguageValue(lang, std::move(callBack));
    Preferences::setStoredLang(lang.isEmpty() ? kEnglish : lang);
}

QString Translator::mapLang(const QString& displayName) {
    for (const auto& [code, name] : std::as_const(languages))
        if (name == displayName) return code;
    return kEnglish;
}

QString Translator::map(const QString& s, const QVariantMap& context) {
    const auto it = dictionary_.constFind(s);
    QString out = (it == dictionary_.constEnd() || it->isEmpty()) ? s : *it;
    // Comes after the lookup, so catalogues are keyed by the text with its placeholder, "Connected
    // to {name}", not by the filled-in one.
    if (!context.isEmpty()) out = StringUtils::substitute(out, context);
    return out;
}

bool Translator::isLoading() { return loader().isLoading(); }

void Translator::resetForTests() {
    loader().cancel();
    currentLang = kEnglish;
    languages.clear();
    codes_.clear();
    dictionary_.clear();
    // Raised, not zeroed, so the number held by a load from before the reset cannot match a later
    // activation.
    ++activation_;
}
