// Brivel BLE Tool: drives educational robot kits over Bluetooth Low Energy.
#include <QApplication>
#include <QCommandLineParser>
#include <QGraphicsView>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/BleBackend.h"
#include "link/ble/Controller.h"
#include "display/stage/FontRegistration.h"
#include "base/PreferenceStore.h"
#include "base/RuntimeFolder.h"
#include "display/stage/FrameTicker.h"
#include "display/stage/Stage.h"
#include "app/BrivelBleTool.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "app/Root.h"

namespace {
// "WxH" with two positive whole numbers; an invalid size otherwise.
QSize parseScreen(const QString& text) {
    const QStringList wh = text.split(QLatin1Char('x'));
    if (wh.size() != 2) return {};
    bool wide = false, high = false;
    const QSize pixels(wh[0].toInt(&wide), wh[1].toInt(&high));
    return wide && high && pixels.width() > 0 && pixels.height() > 0 ? pixels : QSize();
}

void nameTheApp() {
    QCoreApplication::setOrganizationName(QStringLiteral("Brivel"));
    QCoreApplication::setApplicationName(QStringLiteral("BrivelBleTool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIVEL_VERSION));
    // Ties the window to the installed menu entry (and its icon) on Wayland desktops.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brivel_robotics.BleTool"));
}

// Whether the arguments only ask for help or the version, which need no display.
bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version") return true;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    RuntimeFolder::ensure();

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
        QStringLiteral("Print the first scene's name and the monotonic time once it is painted, then quit "
                       "(for benchmarks and the install check)."));
    QCommandLineOption virtualRobot(QStringLiteral("virtual-robot"),
                                    QStringLiteral("Talk to the virtual robots instead of the Bluetooth radio."));
    QCommandLineOption realBle(QStringLiteral("real-ble"),
                               QStringLiteral("Use the Bluetooth radio, even where no adapter is found."));
    cli.addOptions({screen, dpi, quitAfterStart, virtualRobot, realBle});

    if (asksOnlyForText(argc, argv)) {
        QCoreApplication textOnly(argc, argv);
        nameTheApp();
        cli.process(textOnly);  // prints the help or version and exits
    }

    QApplication app(argc, argv);
    nameTheApp();
    cli.process(app);

    // Every argument is checked before anything is printed or started.
    if (cli.isSet(virtualRobot) && cli.isSet(realBle)) {
        std::fprintf(stderr, "--virtual-robot and --real-ble exclude each other\n");
        return 2;
    }
    const QSize pixels = parseScreen(cli.value(screen));
    if (!pixels.isValid()) {
        std::fprintf(stderr, "--screen wants WxH, for example 1334x750\n");
        return 2;
    }
    bool dpiRead = false;
    const double dpiValue = cli.value(dpi).toDouble(&dpiRead);
    if (!dpiRead || !std::isfinite(dpiValue) || dpiValue <= 0) {
        std::fprintf(stderr, "--dpi wants a positive number, for example 326\n");
        return 2;
    }

    const BleBackend::Kind asked = cli.isSet(realBle)        ? BleBackend::Kind::Radio
                                   : cli.isSet(virtualRobot) ? BleBackend::Kind::Virtual
                                                             : BleBackend::Kind::Automatic;
    const BleBackend::Kind backend = BleBackend::resolve(asked);
    const QString why = asked != BleBackend::Kind::Automatic      ? QStringLiteral("chosen on the command line")
                        : backend == BleBackend::Kind::Virtual ? QStringLiteral("no Bluetooth adapter found")
                                                               : QStringLiteral("Bluetooth adapter found");
    const QString line = QStringLiteral("BLE backend: %1 (%2)").arg(BleBackend::describe(backend), why);
    logger(Klass::of<BleBackend>(), line);
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    Globals::makeController = [backend] { return new Controller(BleBackend::create(backend)); };

    // The settings files are written out once the app is gone, before Qt is.
    struct ClosePreferences {
        ~ClosePreferences() { PreferenceStore::closeAll(); }
    } closePreferences;
    FrameTicker ticker;
    BrivelBleTool tool(pixels, dpiValue, &ticker);
    tool.begin();
    QGraphicsView* view = tool.stage()->createView();
    view->setWindowTitle(QStringLiteral("Brivel BLE Tool"));
    view->show();

    if (cli.isSet(quitAfterStart)) {
        QObject::connect(&tool, &BrivelBleTool::started, &app, [view, &tool] {
            view->viewport()->repaint();
            const auto painted = std::chrono::steady_clock::now().time_since_epoch();
            const Scene* scene = tool.root() ? tool.root()->activeScene() : nullptr;
            std::printf("first scene: %s\n", scene ? scene->metaObject()->className() : "none");
            std::printf("first-scene-painted-ns %lld\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(painted).count()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        });
    }
    const int code = app.exec();
    // A run quit before the first scene may still be registering the face on its worker.
    FontRegistration::wait();
    return code;
}
