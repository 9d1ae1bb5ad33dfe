/*
 * Checks which folder Platform::installDirFor picks for a program in usr/bin by building each mix
 * of assets folders inside a temporary prefix on disk and comparing the returned path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/Platform.h"

// A build keeps the assets beside the program; an installed program finds them under the
// prefix's share folder, and a stray file of that name counts for nothing.
TEST(InstallDirTest, AssetsBesideTheProgramWinOverThePrefix) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString bin = root.filePath("usr/bin");
    const QString share = root.filePath("usr/share/brivel-ble-tool");
    struct Case {
        const char* what;
        bool besideProgram;
        bool underShare;
        bool fileNotFolder;
        QString expected;
    } const cases[] = {
        {"a build folder", true, false, false, bin},
        {"both: the build wins", true, true, false, bin},
        {"installed under the prefix", false, true, false, share},
        {"neither: the program's folder", false, false, false, bin},
        {"a file named assets is no folder", false, true, true, bin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty prefix; otherwise the assets folder made in bin by the
        // first case would still be there and win in the later ones.
        QDir(root.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(bin));
        // The share folder itself exists in every case, so "neither" shows that its mere presence
        // is not enough: an assets folder has to be inside it.
        ASSERT_TRUE(QDir().mkpath(share));
        if (c.besideProgram) {
            ASSERT_TRUE(QDir().mkpath(bin + "/assets"));
        }
        if (c.underShare && c.fileNotFolder) {
            QFile stray(share + "/assets");
            ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        } else if (c.underShare) {
            ASSERT_TRUE(QDir().mkpath(share + "/assets"));
        }
        EXPECT_EQ(Platform::installDirFor(bin), c.expected);
    }
}
