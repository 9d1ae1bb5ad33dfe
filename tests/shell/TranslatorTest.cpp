/*
 * Checks how the language list, the device locale, the stored choice and the catalogues together
 * decide which text a lookup gives. initializeLanguageList reads the list, picks the start
 * language and loads its catalogue over the following frames. After that setLanguageValue only
 * activates a language, while setLanguage also stores it. Translator and Platform keep their state
 * in statics, so cases that need a fresh start reset it and use temporary directories.
 */
#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include "AppTest.h"
#include "base/Platform.h"
#include "base/PreferenceStore.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "base/Preferences.h"
#include "text/Translator.h"

namespace {
// Code first, display name second. The order counts, as the tests compare whole lists.
const QList<QPair<QString, QString>> kShippedList{{"zh-CN", QString::fromUtf8("中文")}, {"en", "English"},
                                                  {"de", "Deutsch"},  {"fr", QString::fromUtf8("Français")},
                                                  {"it", "Italiano"}, {"ja", QString::fromUtf8("日本語")},
                                                  {"es", QString::fromUtf8("España")}};

// Loads the shipped list and start catalogue as the root does, and steps until both are in.
void initialise() {
    bool done = false;
    Translator::initializeLanguageList([&] { done = true; });
    // The callback may need a frame or more; five is the limit, so a load that never ends fails
    // below.
    for (int i = 0; i < 5 && !done; ++i) AppDriver::step();
    // A failure here ends only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(done);
}
}  // namespace

class TranslatorTest : public CleanStateTest {
protected:
    // An install directory of our own whose "assets/locale" holds the given files.
    void useInstallDir(const QHash<QString, QByteArray>& files) {
        // Assigning a new directory deletes the previous one, so files from an earlier table row
        // cannot be found again.
        install_ = std::make_unique<QTemporaryDir>();
        QDir().mkpath(install_->path() + "/assets/locale");
        for (auto it = files.begin(); it != files.end(); ++it) {
            QFile f(install_->path() + "/assets/locale/" + it.key());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file is closed at the end of each turn, which puts its contents on disk before a
            // translator reads them.
            f.write(it.value());
        }
        Platform::setInstallDir(install_->path());
    }
    // Everything as on a fresh installation, for one case of a table.
    void freshInstallation() {
        // Each case gets an empty storage directory, so a language stored by one row cannot decide
        // the next.
        caseStorage_ = std::make_unique<QTemporaryDir>();
        AppDriver::resetState();
        Platform::setPrivateStorageDir(caseStorage_->path());
    }
    void TearDown() override {
        // The install directory is process-wide and install_ is removed with the fixture. Without
        // this, later tests would look for their assets in a deleted directory.
        Platform::setInstallDir(QStringLiteral(BRIVEL_BIN_DIR));
        CleanStateTest::TearDown();
    }
    std::unique_ptr<QTemporaryDir> install_;
    std::unique_ptr<QTemporaryDir> caseStorage_;
};

TEST_F(TranslatorTest, TheShippedListIsReadInItsOrder) {
    initialise();
    EXPECT_EQ(Translator::languages, kShippedList);
    EXPECT_FALSE(Translator::codes().contains("ru")) << "the Russian catalogue ships but is never offered";
}

TEST_F(TranslatorTest, StartLanguageFollowsTheDeviceUnlessOneIsStored) {
    struct Case {
        const char* device;
        QString stored;  // empty: a fresh installation
        QString expected;
    };
    // The region is ignored for German and Spanish, but for Chinese the script decides: zh_Hans_SG
    // gets zh-CN, while zh_TW and zh_Hant_HK fall back to English.
    const Case cases[] = {
        {"de_DE", "", "de"},
        {"de_AT", "", "de"},
        {"zh_CN", "", "zh-CN"},
        {"zh_Hans_SG", "", "zh-CN"},
        {"zh_TW", "", "en"},       // Traditional Chinese is not listed
        {"zh_Hant_HK", "", "en"},
        {"ru_RU", "", "en"},       // a catalogue ships, but Russian is not listed
        {"ja_JP", "", "ja"},
        {"es_MX", "", "es"},
        {"pt_BR", "", "en"},
        {"de_DE", "fr", "fr"},     // a stored code wins
        {"de_DE", "ru", "en"},     // and is checked against the list on every start
        {"ja_JP", "xx", "en"},
    };
    for (const Case& c : cases) {
        freshInstallation();
        Platform::setDeviceLocaleName(c.device);
        // Has to come before initialise(), which reads the stored code to choose the start
        // language.
        if (!c.stored.isEmpty()) Preferences::setStoredLang(c.stored);
        initialise();
        EXPECT_EQ(Translator::currentLang, c.expected) << c.device << " / " << c.stored.toStdString();
        PreferenceStore::closeAll();  // what was stored is on disk
        // The chosen code is stored in both directions: a fresh de_DE start leaves "de" behind,
        // and a stored "ru" is overwritten with "en".
        EXPECT_EQ(Preferences::storedLang(), c.expected) << c.device << " / " << c.stored.toStdString();
    }
}

TEST_F(TranslatorTest, AStartWithAValidLanguageStoredLeavesTheSettingsFileAlone) {
    // A settings write is locked and synced to the disk: a start that changes nothing skips it.
    const auto inode = [] {
        // A file that is replaced by a new one under the same name gets another inode number, so
        // an unchanged number shows that no replacement took place. 0 stands for a missing file.
        struct stat st {};
        const QByteArray path = QFile::encodeName(Platform::privateStorageDir() + "/Preferences/BrivelTool.ini");
        return ::stat(path.constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    Platform::setDeviceLocaleName("de_DE");
    Preferences::setStoredLang("fr");
    // Finishes the test's own write first; otherwise it could still happen after the inode is read
    // and look like a write by the start.
    PreferenceStore::closeAll();
    const ino_t before = inode();
    // Without this check a missing file would give 0 both times and the comparison at the end
    // would pass for nothing.
    ASSERT_NE(before, ino_t(0));
    initialise();
    PreferenceStore::closeAll();
    EXPECT_EQ(Translator::currentLang, "fr");
    EXPECT_EQ(inode(), before);
}

TEST_F(TranslatorTest, LookupsGiveEnglishUntilTheCatalogueHasArrived) {
    Platform::setDeviceLocaleName("fr_FR");
    initialise();
    ASSERT_EQ(Translator::currentLang, "fr");
    EXPECT_EQ(Translator::map("Cancel"), "Annuler");
    EXPECT_EQ(Translator::map("Annuler"), "Annuler") << "a translated text maps to itself";
    EXPECT_EQ(Translator::map("not in any catalogue"), "not in any catalogue");

    bool done = false;
    // Between this call and the next step the new code is current but its dictionary is empty, so
    // lookups give English and not the old French.
    Translator::setLanguageValue("de", [&] { done = true; });
    EXPECT_EQ(Translator::currentLang, "de") << "the code changes at once";
    EXPECT_EQ(Translator::map("Cancel"), "Cancel") << "the dictionary is emptied at once";
    EXPECT_FALSE(done);
    AppDriver::step();
    EXPECT_TRUE(done);
    EXPECT_EQ(Translator::map("Cancel"), "Abbrechen");
    EXPECT_EQ(Preferences::storedLang(), "fr") << "activating does not store";

    // Reset because the flag is still true from the German load and would hide a missing callback.
    done = false;
    Translator::setLanguageValue("en", [&] { done = true; });
    EXPECT_TRUE(done) << "English has no catalogue and calls back at once";
    EXPECT_EQ(Translator::map("Cancel"), "Cancel");
}

TEST_F(TranslatorTest, ALaterActivationSupersedesALoadUnderWay) {
    initialise();
    QStringList calls;
    Translator::setLanguageValue("de", [&] { calls << "de"; });
    Translator::setLanguageValue("en", [&] { calls << "en"; });
    AppDriver::step();
    // The superseded load still calls back, one step later. A callback therefore means that its
    // load is over, not that its language is the current one.
    EXPECT_EQ(calls, QStringList({"en", "de"}));
    EXPECT_EQ(Translator::currentLang, "en");
    EXPECT_EQ(Translator::map("Cancel"), "Cancel") << "the German catalogue came too late to count";
}

TEST_F(TranslatorTest, SettingTheStoredLanguageChangesNothing) {
    Platform::setDeviceLocaleName("de_DE");
    initialise();
    ASSERT_EQ(Translator::map("Cancel"), "Abbrechen");
    const qsizetype entries = Translator::dictionarySize();

    bool called = false;
    // The device locale made the start store "de", so this is no change. The callback is dropped,
    // not called at once: code that waits for it would wait for ever.
    Translator::setLanguage("de", [&] { called = true; });
    EXPECT_EQ(Translator::dictionarySize(), entries) << "not even emptied";
    EXPECT_FALSE(Translator::isLoading());
    AppDriver::step();
    EXPECT_FALSE(called);
    EXPECT_EQ(Translator::map("Cancel"), "Abbrechen");
}

TEST_F(TranslatorTest, TheUsersChoiceIsActivatedAndStored) {
    initialise();
    Translator::setLanguage("ja");
    // Stored before the catalogue is in: no step has run yet.
    EXPECT_EQ(Preferences::storedLang(), "ja");
    AppDriver::step();
    EXPECT_EQ(Translator::map("Cancel"), QString::fromUtf8("キャンセル"));

    Translator::setLanguage("");
    EXPECT_EQ(Preferences::storedLang(), "en") << "an empty code is stored as English";
}

TEST_F(TranslatorTest, MapLangFindsTheFirstCodeOfADisplayName) {
    initialise();
    EXPECT_EQ(Translator::mapLang("Deutsch"), "de");
    EXPECT_EQ(Translator::mapLang(QString::fromUtf8("中文")), "zh-CN");
    EXPECT_EQ(Translator::mapLang("Klingon"), "en");
    EXPECT_EQ(Translator::mapLang(""), "en");
    // The list is a public static and can be replaced directly. With two codes for one name, the
    // earlier entry wins.
    Translator::languages = {{"a", "Same"}, {"b", "Same"}};
    EXPECT_EQ(Translator::mapLang("Same"), "a");
}

TEST_F(TranslatorTest, AContextFillsNamedPlaceholdersOfTheResult) {
    useInstallDir({{"lang_list.txt", "en,English\nde,Deutsch\n"},
                   {"de.po", "msgid \"Visit {site} and {site}\"\nmsgstr \"Besuche {site} und {site}\"\n"
                             "msgid \"Empty\"\nmsgstr \"\"\n"}});
    Platform::setDeviceLocaleName("de_DE");
    initialise();
    // The lookup uses the raw English text, braces included, and the values go into the German
    // result afterwards. Only the first {site} is filled, so the second one stays.
    EXPECT_EQ(Translator::map("Visit {site} and {site}", {{"site", "www.x"}}), "Besuche www.x und {site}");
    // Filling also happens when no translation was found and the English text is given back.
    EXPECT_EQ(Translator::map("Untranslated {site}", {{"site", "www.x"}}), "Untranslated www.x");
    EXPECT_EQ(Translator::map("Empty"), "Empty") << "an empty translation shows the English text";
}

TEST_F(TranslatorTest, MissingOrUnusableFilesLeaveEnglish) {
    struct Case {
        const char* name;
        QHash<QString, QByteArray> files;
        QList<QPair<QString, QString>> languages;
        QString lang;
    };
    // A usable line has a code and a name parted by a comma, so "de" and "x" alone are dropped. In
    // the last row the byte order mark, the blanks, the third field and the CRLF line ends are all
    // ignored, which leaves de and Deutsch. German then stays current without a catalogue, and
    // lookups give English.
    const Case cases[] = {
        {"no list file", {}, {{"en", "English"}}, "en"},
        {"an empty list", {{"lang_list.txt", ""}}, {{"en", "English"}}, "en"},
        {"a list without a usable line", {{"lang_list.txt", "de\n\n"}}, {{"en", "English"}}, "en"},
        {"a listed language without catalogue", {{"lang_list.txt", "\xEF\xBB\xBF de , Deutsch ,extra\r\nx\r\n"}},
         {{"de", "Deutsch"}}, "de"},
    };
    for (const Case& c : cases) {
        freshInstallation();
        useInstallDir(c.files);
        Platform::setDeviceLocaleName("de_DE");
        initialise();
        EXPECT_EQ(Translator::languages, c.languages) << c.name;
        EXPECT_EQ(Translator::currentLang, c.lang) << c.name;
        EXPECT_EQ(Translator::map("Cancel"), "Cancel") << c.name;
    }
}

TEST_F(TranslatorTest, ACatalogueNameIsNeverAPath) {
    useInstallDir({{"lang_list.txt", "en,English\n"}});
    // Lies one level above the locale directory, exactly where "../evil" would lead if it were
    // joined to the path as a file name.
    QFile outside(install_->path() + "/assets/evil.po");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("msgid \"Cancel\"\nmsgstr \"pwned\"\n");
    // Writes the text out before the translator runs; an empty file would let the test pass
    // without showing anything.
    outside.close();
    initialise();
    Translator::setLanguageValue("../evil");
    AppDriver::step();
    EXPECT_EQ(Translator::map("Cancel"), "Cancel");
}

TEST_F(TranslatorTest, TheStartCatalogueIsInPlaceWhenTheFirstSceneIsBuilt) {
    Platform::setDeviceLocaleName("de_DE");
    QString cancelAtStart, langAtStart;
    // Copies the values while the event is being handled; checks after start() alone would not
    // show that the catalogue was there this early.
    Globals::dispatcher.addEventListener("startApp", [&](Event&) {
        cancelAtStart = Translator::map("Cancel");
        langAtStart = Translator::currentLang;
    });
    ASSERT_TRUE(app_->start());
    EXPECT_EQ(langAtStart, "de");
    EXPECT_EQ(cancelAtStart, "Abbrechen");
    EXPECT_EQ(Translator::languages, kShippedList);
    // The message box, built after the start, speaks German too.
    Button* cancel = Notify::getInstance().cancelButton();
    ASSERT_TRUE(cancel && cancel->label());
    EXPECT_EQ(cancel->label()->text(), "Abbrechen");
}
