// Runs the tests inside a QApplication on the offscreen platform, with the build's install
// folder as install directory, a fresh private storage directory per run and a runtime folder
// of our own where the session has none.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/Platform.h"
#include "base/RuntimeFolder.h"
#include "base/Logger.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    RuntimeFolder::ensure();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BrivelBleToolTests"));
    Platform::setInstallDir(QStringLiteral(BRIVEL_BIN_DIR));
    QTemporaryDir storage;
    Platform::setPrivateStorageDir(storage.path());
    // The debug log stays quiet unless asked for.
    if (qEnvironmentVariableIsEmpty("BRIVEL_TEST_LOG")) DebugLog::setSink([](const QString&) {});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
