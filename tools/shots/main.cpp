// brivel-shots OUT_DIR [NAME...]: renders every scene of the app (or the scripts whose names
// start with one of the NAMEs) to PNG files, headless.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "base/RuntimeFolder.h"
#include "tools/shots/ShotRunner.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    RuntimeFolder::ensure();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("BrivelBleToolShots"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);
    QStringList only;
    for (int i = 2; i < argc; ++i) only << QString::fromLocal8Bit(argv[i]);
    ShotRunner runner(out, only);
    const int written = runner.run();
    std::printf("%d screens written to %s\n", written, qPrintable(QDir(out).absolutePath()));
    return written > 0 ? 0 : 1;
}
