// The message box in each catalogue language, with the longest texts it carries, to check that
// the face covers every script and that the texts fit.
#include "base/Platform.h"
#include "base/AppSettings.h"
#include "display/Notify.h"
#include "text/Translator.h"
#include "tools/shots/ShotRunner.h"

namespace {
void showLanguage(ShotContext& c, const QString& code) {
    if (!c.start()) return;
    // Russian ships a catalogue but is not offered, so it is switched on by hand.
    if (Translator::currentLang != code) {
        Translator::setLanguageValue(code);
        AppDriver::step();
    }
    const QString name = QStringLiteral("locale-") + code;
    Notify::getInstance().showNotify("Connect your device now?", false, {}, true);
    c.save(name + "-question");
    Notify::getInstance().showNotify(
        "1. Open gps and allow location permission requests. \n 2. If the automatic connection fails to connect, open "
        "the Bluetooth list in the upper left corner and try to connect manually. \n 3. If you cannot connect "
        "automatically and there is no Bluetooth in the Bluetooth list, close the app process and reopen the app and "
        "try again.");
    c.save(name + "-help");
    Notify::getInstance().showNotify(
        Translator::map("If DIY function doesn't work please download the latest program from ") +
            AppSettings::makerWebsite(),
        false, {}, false, {}, true);
    c.save(name + "-tip");
}

struct Language {
    const char* shot;
    const char* device;
    const char* code;
};
const Language kLanguages[] = {{"locale-de", "de_DE", "de"},    {"locale-es", "es_ES", "es"},
                               {"locale-fr", "fr_FR", "fr"},    {"locale-it", "it_IT", "it"},
                               {"locale-ja", "ja_JP", "ja"},    {"locale-ru", "ru_RU", "ru"},
                               {"locale-zh", "zh_CN", "zh-CN"}};

struct RegisterLanguages {
    RegisterLanguages() {
        for (const Language& l : kLanguages)
            RegisterShots(l.shot, [l](ShotContext& c) {
                Platform::setDeviceLocaleName(QString::fromLatin1(l.device));
                showLanguage(c, QString::fromLatin1(l.code));
            });
    }
} registerLanguages;
}  // namespace
