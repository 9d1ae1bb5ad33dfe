/*
 * Checks which settings are saved, where, and what is returned before anything was saved. Tests
 * write through Preferences or ShareObjMannage, close the opened stores, and read again, so the
 * answers come from disk and not from memory. Some look into PreferenceStore directly to see the
 * store and key behind a setting. The first-run marker is a separate file beside the stores, and
 * removing it must leave them alone.
 */
#include <QDir>
#include <QFile>

#include "AppTest.h"
#include "base/Platform.h"
#include "base/PreferenceStore.h"
#include "base/FirstRunMarker.h"
#include "display/Globals.h"
#include "base/Preferences.h"
#include "base/ShareObjMannage.h"

class PreferencesTest : public CleanStateTest {
protected:
    // Forgets the opened stores, so that what follows reads what was saved to disk.
    static void reopen() { PreferenceStore::closeAll(); }
};

// There are two kinds of default. The Quillet threshold falls back to 500 without leaving a trace,
// while the two tips and the Pimlo threshold write their default when first read. The contains()
// check on tarvikTip therefore has to come before the call that reads it.
TEST_F(PreferencesTest, AFreshInstallationHasTheDefaults) {
    EXPECT_EQ(Preferences::quilletThreshold(), 500u);
    EXPECT_FALSE(PreferenceStore::open("brivel").contains("QuilletThreshold")) << "500 is read, not stored";
    EXPECT_EQ(Preferences::storedLang(), "");

    EXPECT_FALSE(PreferenceStore::open("brivel").contains("tarvikTip"));
    EXPECT_TRUE(Preferences::tarvikTip());
    EXPECT_TRUE(Preferences::tarvikDIYTip());
    EXPECT_EQ(Preferences::pimloThreshold(), "150");
    reopen();
    // The first reads stored their defaults.
    EXPECT_EQ(PreferenceStore::open("brivel").value("tarvikTip"), true);
    EXPECT_EQ(PreferenceStore::open("brivel").value("tarvikDIYTip"), true);
    EXPECT_EQ(PreferenceStore::open("BrivelToolPimlo").value("threshold").toString(), "150");
    EXPECT_FALSE(PreferenceStore::open("BrivelToolTarvik").contains("btnData")) << "the DIY screen builds its pages";
}

// The values all differ from the defaults (false for true, 150 for 500, "1000" for "150"), so a
// lost write would show up as a default. Nothing is flushed explicitly before the stores are
// closed.
TEST_F(PreferencesTest, EveryWriteIsOnDiskAtOnce) {
    Preferences::setTarvikTip(false);
    Preferences::setTarvikDIYTip(false);
    Preferences::setQuilletThreshold(150);
    Preferences::setStoredLang("ja");
    Preferences::setPimloThreshold("1000");
    reopen();
    EXPECT_FALSE(Preferences::tarvikTip());
    EXPECT_FALSE(Preferences::tarvikDIYTip());
    EXPECT_EQ(Preferences::quilletThreshold(), 150u);
    EXPECT_EQ(Preferences::storedLang(), "ja");
    EXPECT_EQ(Preferences::pimloThreshold(), "1000");
    // Each value lives in its own store.
    EXPECT_EQ(PreferenceStore::open("BrivelTool").value("lang").toString(), "ja");
    EXPECT_EQ(PreferenceStore::open("brivel").value("QuilletThreshold").toUInt(), 150u);
}

TEST_F(PreferencesTest, ShareObjMannageReadsUnsignedValuesOfBrivel) {
    // The fallback of 500 applies to any absent key, not just to the threshold. A key that exists
    // but holds text that is no number gives 0 instead, as "odd" shows below.
    EXPECT_EQ(ShareObjMannage::getUintData("anything"), 500u);
    ShareObjMannage::setShareData("QuilletThreshold", 1000u);
    reopen();
    EXPECT_EQ(ShareObjMannage::getUintData("QuilletThreshold"), 1000u);
    ShareObjMannage::setShareData("QuilletThreshold", 0u);
    EXPECT_EQ(ShareObjMannage::getUintData("QuilletThreshold"), 0u) << "a stored 0 is not the default";
    ShareObjMannage::setShareData("odd", "not a number");
    EXPECT_EQ(ShareObjMannage::getUintData("odd"), 0u);
}

TEST_F(PreferencesTest, TheWendalKeepsItsOwnDiyPages) {
    struct Case {
        QString model;
        QString store;
    };
    const Case cases[] = {{Globals::balanceCar, "BrivelToolWendal"}, {Globals::tarvik, "BrivelToolTarvik"},
                          {Globals::pimlo, "BrivelToolTarvik"},      {Globals::Gosmer, "BrivelToolTarvik"},
                          {Globals::Quillet, "BrivelToolTarvik"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Preferences::diyStoreName(c.model), c.store) << c.model.toStdString();
        EXPECT_EQ(Preferences::diyStore(c.model).name(), c.store);
    }
    // Only the balance car has a store to itself. Pages written for the Pimlo therefore appear for
    // the Quillet as well, but not for the balance car.
    Preferences::diyStore(Globals::pimlo).write(Preferences::BTN_DATA, QVariantList{"page of the Pimlo"});
    EXPECT_EQ(Preferences::diyStore(Globals::Quillet).value(Preferences::BTN_DATA), QVariantList{"page of the Pimlo"});
    EXPECT_FALSE(Preferences::diyStore(Globals::balanceCar).contains(Preferences::BTN_DATA));
}

TEST_F(PreferencesTest, DeletingTheFirstRunMarkerBringsTheFirstRunBackAndNothingElse) {
    EXPECT_FALSE(FirstRunMarker::exists());
    EXPECT_TRUE(FirstRunMarker::path().startsWith(Platform::privateStorageDir()));
    EXPECT_TRUE(FirstRunMarker::path().endsWith("/Preferences/version.txt"));

    Preferences::setStoredLang("de");
    Preferences::setTarvikTip(false);
    ASSERT_TRUE(FirstRunMarker::create(Globals::version));
    EXPECT_TRUE(FirstRunMarker::exists());
    QFile marker(FirstRunMarker::path());
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray("0.1.10")) << "the version, without a line end";
    // The file is closed before it is removed below, since some platforms refuse to delete an open
    // file.
    marker.close();

    QStringList before = QDir(Platform::privateStorageDir() + "/Preferences").entryList(QDir::Files);
    before.sort();
    ASSERT_TRUE(QFile::remove(FirstRunMarker::path()));
    EXPECT_FALSE(FirstRunMarker::exists());
    QStringList after = QDir(Platform::privateStorageDir() + "/Preferences").entryList(QDir::Files);
    // Adding the marker's name back should restore the earlier list exactly, which shows that no
    // other file went or came. The list is sorted again because the name was appended at the end.
    after << "version.txt";
    after.sort();
    EXPECT_EQ(after.join(' ').toStdString(), before.join(' ').toStdString());
    // Without this the settings could be answered from stores still held in memory, even if their
    // files had been damaged.
    reopen();
    EXPECT_EQ(Preferences::storedLang(), "de");
    EXPECT_FALSE(Preferences::tarvikTip());
}

// mkpath() also creates the parent folders, so the failure comes from the folder at the marker's
// path and not from a missing parent.
TEST_F(PreferencesTest, AMarkerThatCannotBeWrittenIsReported) {
    // A folder in the marker's place cannot be replaced by a file.
    QDir().mkpath(FirstRunMarker::path());
    EXPECT_FALSE(FirstRunMarker::create("0.1.10"));
}
