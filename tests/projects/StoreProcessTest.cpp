// The store across the end of a process. A save cut off by the process being killed loses
// nothing saved before it and leaves a sound file; a store left open closes with the
// application object. The test program runs itself again as the child (the StoreChild tests,
// which only run when given a store file) and kills it once it has reported enough saves.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>

#include "StoreFixture.h"
#include "TargetProgram.h"

namespace {
const char* const kChildFile = "BRIVEL_STORE_CRASH_FILE";
constexpr int kSaves = 1000;
constexpr int kKillAfter = 300;

QString textFor(int n) {
    return QStringLiteral("{\"objName\":\"p%1\",\"list\":[%2]}").arg(n).arg(QStringLiteral("7,").repeated(40 + n % 300));
}

// The number of a "saved N" line, 0 for other lines.
int savedNumber(const QByteArray& line) {
    return line.startsWith("saved ") ? line.mid(6).trimmed().toInt() : 0;
}
}  // namespace

TEST(StoreChild, SavesUntilKilled) {
    const QString file = qEnvironmentVariable(kChildFile);
    if (file.isEmpty()) GTEST_SKIP() << "runs as the child of StoreProcessTest";
    DataManager::setStorePath(file);
    for (int n = 1; n <= kSaves; ++n) {
        const int id = DataManager::getInstance().addProject(ProjectRow{-1, 2, textFor(n), {}}, QString::number(n));
        ASSERT_EQ(id, n);
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
    DataManager::setStorePath({});
}

// Saves and leaves the store open for the end of the program to close.
TEST(StoreChild, LeavesTheStoreOpen) {
    const QString file = qEnvironmentVariable(kChildFile);
    if (file.isEmpty()) GTEST_SKIP() << "runs as the child of StoreProcessTest";
    DataManager::setStorePath(file);
    ASSERT_EQ(DataManager::getInstance().addProject(ProjectRow{-1, 2, textFor(1), {}}, "open"), 1);
}

TEST(StoreProcessTest, AKilledSaveLeavesEveryEarlierProjectAndASoundFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(DataManager::FILE_NAME);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildFile, file);
    // The killed child never removes its temporary folders: it makes them in ours.
    env.insert("TMPDIR", dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    TargetProgram::prepare(child, QCoreApplication::applicationFilePath(), {"--gtest_filter=StoreChild.SavesUntilKilled"});
    child.start();
    ASSERT_TRUE(child.waitForStarted());

    int reported = 0;
    // The waits only bound a child that hangs; the kill comes on the count of saves.
    while (reported < kKillAfter && (child.canReadLine() || child.waitForReadyRead(60000)))
        while (reported < kKillAfter && child.canReadLine()) reported = std::max(reported, savedNumber(child.readLine()));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(60000));
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) reported = std::max(reported, savedNumber(line));
    ASSERT_GE(reported, kKillAfter) << child.readAllStandardError().toStdString();

    {
        RawDb raw(file);
        EXPECT_EQ(raw.column("PRAGMA integrity_check"), QStringList({"ok"}));
        const QStringList ids = raw.column("SELECT projectId FROM project ORDER BY projectId");
        const QStringList texts = raw.column("SELECT json FROM project ORDER BY projectId");
        // Every reported save is there; at most the save under way when the kill came joins them.
        ASSERT_GE(ids.size(), reported);
        EXPECT_LE(ids.size(), reported + 1);
        for (int i = 0; i < ids.size(); ++i) {
            ASSERT_EQ(ids[i], QString::number(i + 1));
            ASSERT_EQ(texts[i], textFor(i + 1)) << "project " << i + 1 << " is whole";
        }
    }
    // The store takes the file as it is: no notice, nothing moved aside.
    DataManager::setStorePath(file);
    EXPECT_GE(DataManager::getInstance().getProjectByModelId(2).size(), reported);
    EXPECT_TRUE(DataManager::getInstance().reports().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList({"Model.db.damaged-*"}).isEmpty());
    DataManager::setStorePath({});
}

TEST(StoreProcessTest, AStoreLeftOpenClosesWithTheApplicationWithoutAWarning) {
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildFile, dir.filePath(DataManager::FILE_NAME));
    env.insert("BRIVEL_TEST_LOG", "1");
    child.setProcessEnvironment(env);
    TargetProgram::prepare(child, QCoreApplication::applicationFilePath(), {"--gtest_filter=StoreChild.LeavesTheStoreOpen"});
    child.start();
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("QSql")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("connection")) << errors.toStdString();
    RawDb raw(dir.filePath(DataManager::FILE_NAME));
    EXPECT_EQ(raw.column("SELECT name FROM project"), QStringList({"open"}));
}
