// Brivel BLE Tool: drives educational robot kits over Bluetooth Low Energy.
#include <QApplication>
#include <QGraphicsView>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "app/BleBackend.h"
#include "app/CommandLine.h"
#include "app/FirstPaint.h"
#include "app/KeyboardChoice.h"
#include "link/ble/Controller.h"
#include "base/PreferenceStore.h"
#include "base/RuntimeFolder.h"
#include "display/stage/AppFace.h"
#include "display/stage/FontWarmUp.h"
#include "display/stage/FrameTicker.h"
#include "display/stage/Stage.h"
#include "app/BrivelBleTool.h"
#include "display/Globals.h"
#include "display/ui/OnScreenKeyboard.h"
#include "base/Logger.h"
#include "app/Root.h"

namespace {
void nameTheApp() {
    QCoreApplication::setOrganizationName(QStringLiteral("Brivel"));
    QCoreApplication::setApplicationName(QStringLiteral("BrivelBleTool"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIVEL_VERSION));
    // Ties the window to the installed menu entry (and its icon) on Wayland desktops.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.brivel_robotics.BleTool"));
}
}  // namespace

int main(int argc, char** argv) {
    RuntimeFolder::ensure();

    // Every argument is checked before anything is printed or started, and before the
    // application object meets the display.
    CommandLine cli;
    switch (cli.read(CommandLine::argumentsOf(argc, argv))) {
    case CommandLine::Outcome::Wrong:
        std::fprintf(stderr, "%s\n", qPrintable(cli.error()));
        return 2;
    case CommandLine::Outcome::Text: {
        // Help and the version need no display.
        QCoreApplication textOnly(argc, argv);
        nameTheApp();
        cli.answerWithText();
    }
    case CommandLine::Outcome::Run:
        break;
    }

    KeyboardChoice::apply(cli.onScreenKeyboard() ? KeyboardChoice::Ask::OnScreen : KeyboardChoice::Ask::Automatic);
    QApplication app(argc, argv);
    nameTheApp();
    // The font database is read while the first scene is built; it goes before the app does.
    // Not sooner: the application object sets the process's locale, which fontconfig reads while
    // it parses its configuration.
    FontWarmUp fontWarmUp({AppFace::kChinese, AppFace::kJapanese});
    QSize pixels = cli.screen();
    double dpiValue = cli.dpi();
    // A dedicated device: the stage fills its screen, in the screen's own pixels and density.
    if (cli.fullScreen()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            if (!cli.screenGiven()) pixels = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
            if (!cli.dpiGiven() && screen->physicalDotsPerInch() > 0) dpiValue = screen->physicalDotsPerInch();
        }
    }
    const BleBackend::Kind asked = cli.backend();
    const BleBackend::Kind backend = BleBackend::resolve(asked);
    const QString why = BleBackend::reason(asked, backend);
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
    if (cli.fullScreen()) view->showFullScreen();
    else view->show();

    if (cli.quitAfterStart()) {
        // The first frame that shows the first scene ends the run.
        QObject::connect(&tool, &BrivelBleTool::started, &app, [view, &tool] {
            new FirstPaint(view->viewport(), [&tool] {
                const auto painted = std::chrono::steady_clock::now().time_since_epoch();
                const Scene* scene = tool.root() ? tool.root()->activeScene() : nullptr;
                std::printf("first scene: %s\n", scene ? scene->metaObject()->className() : "none");
                std::printf("first-scene-painted-ns %lld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(painted).count()));
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }, &tool);
            view->viewport()->update();
        });
    }
    const int code = app.exec();
    OnScreenKeyboard::release();
    return code;
}
