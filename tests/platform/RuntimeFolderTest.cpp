/*
 * Checks that RuntimeFolder::ensure settles on a runtime folder and leaves XDG_RUNTIME_DIR
 * pointing at it. The fixture clears the variable before each test and restores it afterwards. The
 * parameterised cases put something at the expected name in a temporary folder, call ensure, then
 * check the path, the variable and the folder's owner and rights. The plain tests cover a variable
 * already set, an empty one and a missing temp folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>
#include <ostream>

#include "base/RuntimeFolder.h"

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
#include <sys/stat.h>
#include <unistd.h>

namespace {
// What is already sitting at the folder's name in the temp folder before the program starts.
enum class AtTheName { Nothing, OurFolder, OurFolderOpenToAll, LinkToOurFolder, File, FolderOfAnotherUser };

struct Case {
    const char* what;
    AtTheName before;
    bool takesTheName;  // false: a fresh folder of a unique name is used instead
};
// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class RuntimeFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = qgetenv("XDG_RUNTIME_DIR");
        // Asked separately because qgetenv gives an empty array both for an empty variable and for
        // an unset one, and TearDown has to restore the right one of the two.
        hadVariable = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(temp.isValid());
    }
    void TearDown() override {
        if (hadVariable) qputenv("XDG_RUNTIME_DIR", saved);
        else qunsetenv("XDG_RUNTIME_DIR");
    }
    // The effective user id ends the name, so users who share a temp folder expect different
    // names.
    QString named() const { return temp.path() + QStringLiteral("/brivel-runtime-%1").arg(::geteuid()); }

    QTemporaryDir temp;
    QByteArray saved;
    bool hadVariable = false;
};

class RuntimeFolderCases : public RuntimeFolderTest, public ::testing::WithParamInterface<Case> {};

// The one folder Qt accepts without a word: a folder itself, ours, rights for us alone.
void expectPrivate(const QString& path) {
    struct stat st {};
    // lstat looks at the name itself: a link fails the folder check below, where stat would follow
    // it and pass.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    // The mask takes in the setuid, setgid and sticky bits too, so the mode must be exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, mode_t(S_IRWXU));
}

TEST_P(RuntimeFolderCases, UnsetVariablePointsAtAPrivateFolderOfOurs) {
    const Case c = GetParam();
    const QByteArray name = QFile::encodeName(named());
    switch (c.before) {
    case AtTheName::Nothing: break;
    case AtTheName::OurFolder: ASSERT_EQ(::mkdir(name.constData(), 0700), 0); break;
    case AtTheName::OurFolderOpenToAll:
        ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
        // The umask cuts the mode given to mkdir, so a chmod is needed to be sure of 0777.
        ASSERT_EQ(::chmod(name.constData(), 0777), 0);
        break;
    case AtTheName::LinkToOurFolder:
        ASSERT_TRUE(QDir(temp.path()).mkdir("elsewhere"));
        // The link leads to a folder of our own and is still expected to be passed over.
        ASSERT_EQ(::symlink(QFile::encodeName(temp.path() + "/elsewhere").constData(), name.constData()), 0);
        break;
    case AtTheName::File: {
        QFile f(named());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        break;
    }
    case AtTheName::FolderOfAnotherUser:
        if (::geteuid() != 0) GTEST_SKIP() << "only root can make a folder for another user";
        ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
        ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
        break;
    }

    const QString used = RuntimeFolder::ensure(temp.path());
    ASSERT_FALSE(used.isEmpty());
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QFile::encodeName(used));
    if (c.takesTheName) {
        EXPECT_EQ(used, named());
    } else {
        EXPECT_NE(used, named());
        EXPECT_TRUE(used.startsWith(named() + "-")) << qPrintable(used);
    }
    // OurFolderOpenToAll keeps its name but started at 0777, so ensure must have cut its rights to
    // 0700 by now.
    expectPrivate(used);
}

INSTANTIATE_TEST_SUITE_P(
    Before, RuntimeFolderCases,
    ::testing::Values(Case{"Nothing", AtTheName::Nothing, true}, Case{"OurFolder", AtTheName::OurFolder, true},
                      Case{"OurFolderOpenToAll", AtTheName::OurFolderOpenToAll, true},
                      Case{"LinkToOurFolder", AtTheName::LinkToOurFolder, false},
                      Case{"File", AtTheName::File, false},
                      Case{"FolderOfAnotherUser", AtTheName::FolderOfAnotherUser, false}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.what); });

TEST_F(RuntimeFolderTest, AFolderTheSessionGaveIsKept) {
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(RuntimeFolder::ensure(temp.path()), QStringLiteral("/run/user/4242"));
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/4242"));
    // The session's value is handed back as it stands, and no folder is made on the side.
    EXPECT_FALSE(QFileInfo::exists(named()));
}

TEST_F(RuntimeFolderTest, AnEmptyVariableCountsAsUnset) {
    qputenv("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(RuntimeFolder::ensure(temp.path()), named());
    expectPrivate(named());
}

TEST_F(RuntimeFolderTest, WithoutATempFolderTheVariableIsLeftToQt) {
    EXPECT_TRUE(RuntimeFolder::ensure(temp.path() + "/missing").isEmpty());
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
}
}  // namespace
#endif
