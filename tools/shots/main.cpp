// brivel-shots OUT_DIR [FILTER]: renders every scene of the app to PNG files, headless.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "platform/RuntimeFolder.h"
#include "tools/shots/ShotRunner.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    RuntimeFolder::ensure();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BrivelBleToolShots"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);
    ShotRunner runner(out, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    const int written = runner.run();
    std::printf("%d screens written to %s\n", written, qPrintable(QDir(out).absolutePath()));
    return written > 0 ? 0 : 1;
}
