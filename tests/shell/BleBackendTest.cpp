// The backend choice before anything of the radio is loaded: the kernel's list of adapters, and a
// radio module that cannot be loaded, which leaves the virtual robots and says why.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "ModuleLoadTest.h"
#include "app/BleBackend.h"
#include "app/RadioModule.h"
#include "base/Logger.h"
#include "link/robots/VirtualCentral.h"

TEST(BleBackendTest, OnlyAnHciEntryInTheKernelsClassFolderIsAnAdapter) {
    const struct {
        const char* entries;  // space-separated; a trailing "/" makes a folder
        bool adapter;
    } cases[] = {
        {"", false},
        {"rfkill0 other/", false},
        {"hci0/", true},
        {"hci1", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir sys;
        for (const QString& entry : QString::fromLatin1(c.entries).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (entry.endsWith(QLatin1Char('/'))) QDir(sys.path()).mkdir(entry.chopped(1));
            else QFile(sys.filePath(entry)).open(QIODevice::WriteOnly);
        }
        EXPECT_EQ(BleBackend::kernelListsAdapter(sys.path()), c.adapter) << c.entries;
    }
    EXPECT_FALSE(BleBackend::kernelListsAdapter(QDir::temp().filePath(QStringLiteral("no-such-class-folder"))));
}

class RadioModuleMissingTest : public ModuleLoadTest {
protected:
    void TearDown() override {
        ModuleLoadTest::TearDown();
        RadioModule::useFileForTests({});
    }
};

TEST_F(RadioModuleMissingTest, TheRadioAskedForFallsBackToTheVirtualRobotsAndSaysWhy) {
    const struct {
        QString file;
        const char* logged;  // a part of the logged reason
    } cases[] = {
        {missing(), "gone.so is there"},
        {notALibrary(QStringLiteral("brivel-radio.so")), "brivel-radio.so"},
    };
    for (const auto& c : cases) {
        log_.clear();
        RadioModule::useFileForTests(c.file);
        EXPECT_EQ(BleBackend::resolve(BleBackend::Kind::Radio), BleBackend::Kind::Virtual);
        std::unique_ptr<BleCentral> central(BleBackend::create(BleBackend::Kind::Radio));
        EXPECT_NE(qobject_cast<VirtualCentral*>(central.get()), nullptr);
        EXPECT_EQ(BleBackend::reason(BleBackend::Kind::Radio, BleBackend::Kind::Virtual),
                  "the radio module could not be loaded");
        EXPECT_FALSE(RadioModule::problem().isEmpty());
        // Tried once: the reason is logged once however often the backend is asked.
        ASSERT_EQ(log_.size(), 1) << log_.join('\n').toStdString();
        EXPECT_TRUE(log_[0].contains("the radio module could not be loaded: ")) << log_[0].toStdString();
        EXPECT_TRUE(log_[0].contains(c.logged)) << log_[0].toStdString();
    }
}
