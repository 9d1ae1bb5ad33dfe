// Brivel BLE Tool: drives educational robot kits over Bluetooth Low Energy.
#include <QApplication>
#include <QCommandLineParser>
#include <QGraphicsView>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "platform/display/FrameTicker.h"
#include "platform/display/Stage.h"
#include "shell/BrivelBleTool.h"

// Returns 2 for a bad --screen, before any window exists, and otherwise the event loop's exit
// code.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Set before the tool is built: QStandardPaths and QSettings derive their locations from these
    // names.
    QCoreApplication::setOrganizationName(QStringLiteral("Brivel"));
    QCoreApplication::setApplicationName(QStringLiteral("BrivelBleTool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIVEL_VERSION));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Drives educational robot kits over Bluetooth Low Energy."));
    cli.addHelpOption();
    cli.addVersionOption();
    QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("Screen size in device pixels."),
                              QStringLiteral("WxH"), QStringLiteral("1334x750"));
    QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("Screen density in dots per inch."),
                           QStringLiteral("dpi"), QStringLiteral("326"));
    QCommandLineOption quitAfterStart(
        QStringLiteral("quit-after-start"),
        QStringLiteral("Print the monotonic time once the first scene is painted, then quit (for benchmarks)."));
    cli.addOptions({screen, dpi, quitAfterStart});
    // Ends the program here for --help, --version or an unknown option, so the lines below run
    // only with options that parsed.
    cli.process(app);

    const QStringList wh = cli.value(screen).split('x');
    // A missing or non-numeric part becomes 0 and fails the test below: "1334" gives 1334 and 0.
    const QSize pixels(wh.value(0).toInt(), wh.value(1).toInt());
    if (pixels.width() <= 0 || pixels.height() <= 0) {
        std::fprintf(stderr, "--screen wants WxH, for example 1334x750\n");
        return 2;
    }

    // Declared before the tool, which gets its address, so that it is destroyed after it.
    FrameTicker ticker;
    BrivelBleTool tool(pixels, cli.value(dpi).toDouble(), &ticker);
    tool.begin();
    QGraphicsView* view = tool.stage()->createView();
    view->setWindowTitle(QStringLiteral("Brivel BLE Tool"));
    view->show();

    if (cli.isSet(quitAfterStart)) {
        QObject::connect(&tool, &BrivelBleTool::started, &app, [view] {
            // repaint() paints at once, where update() would only queue it, so the time taken next
            // includes the painting.
            view->viewport()->repaint();
            const auto painted = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-scene-painted-ns %lld\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(painted).count()));
            std::fflush(stdout);
            // Quits from the event loop, once this handler has returned.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
    }
    return app.exec();
}
