/*
 * Checks how the app's settings are read from XML text and from the installed file, and which
 * maker's address is used when that file is absent.
 */
#include "AppTest.h"
#include "base/Platform.h"
#include "base/AppSettings.h"

class AppSettingsTest : public CleanStateTest {};

TEST_F(AppSettingsTest, TheMakersWebAddressComesFromTheInstalledSettings) {
    EXPECT_EQ(AppSettings::makerWebsite(), "www.brivel-robotics.com");
    EXPECT_EQ(AppSettings::value("makerWebsite"), "www.brivel-robotics.com") << "read from the file, not the fallback";
}

TEST_F(AppSettingsTest, SettingsTextIsReadAsFarAsItIsSound) {
    struct Case {
        const char* name;
        QByteArray xml;
        QHash<QString, QString> expected;
    };
    // Blanks around a value are trimmed. The text on both sides of a nested element is joined
    // without the element's own text, so 1, 2 and 3 give "13". Settings completed before an error
    // are kept.
    const Case cases[] = {
        {"two settings", "<?xml version=\"1.0\"?><settings><a> x </a><!-- note --><b>y</b></settings>",
         {{"a", "x"}, {"b", "y"}}},
        {"an empty setting", "<settings><a/></settings>", {{"a", ""}}},
        {"nested elements are skipped", "<settings><a>1<i>2</i>3</a></settings>", {{"a", "13"}}},
        {"broken after the first", "<settings><a>1</a><b>2</settings>", {{"a", "1"}}},
        {"not XML", "www.brivel-robotics.com", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(AppSettings::parse(c.xml), c.expected) << c.name;
}

TEST_F(AppSettingsTest, WithoutTheFileTheShippedAddressIsUsed) {
    QTemporaryDir empty;
    Platform::setInstallDir(empty.path());
    AppSettings::reload();
    // The empty value shows that the address on the next line is the fallback.
    EXPECT_EQ(AppSettings::value("makerWebsite"), "");
    EXPECT_EQ(AppSettings::makerWebsite(), "www.brivel-robotics.com");
    // The folder and the loaded settings outlive this test, so both are put back for the tests
    // that follow.
    Platform::setInstallDir(QStringLiteral(BRIVEL_BIN_DIR));
    AppSettings::reload();
}
