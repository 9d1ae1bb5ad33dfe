#include "app/BrivelBleTool.h"

#include <QFile>
#include <QGuiApplication>
#include <cmath>
#include <QImage>

#include "display/focus/FocusManager.h"
#include "display/access/AccessBridge.h"
#include "base/FrameClock.h"
#include "display/ImageDecoder.h"
#include "base/Platform.h"
#include "display/assets/AssetManager.h"
#include "display/assets/SheetReader.h"
#include "display/stage/FrameTicker.h"
#include "display/stage/Image.h"
#include "display/stage/Stage.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "base/PathImpl.h"
#include "display/ProgressBar.h"
#include "app/BleBackend.h"
#include "app/LinkMessages.h"
#include "app/Root.h"
#include "app/Scenes.h"
#include "link/ble/Controller.h"
#include "display/ScreenSetup.h"
#include "screens/world/WorldOverlay.h"

BrivelBleTool::BrivelBleTool(QSize screenPixels, double dpi, FrameTicker* ticker, QObject* parent)
    : QObject(parent), screenPixels_(screenPixels), dpi_(dpi), ticker_(ticker) {
    Platform::returnLargeBlocksWhenFreed();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            // Only a real trip to the background counts; a desktop window losing focus does not.
            if (s == Qt::ApplicationSuspended || s == Qt::ApplicationHidden) deactivate();
            else if (s == Qt::ApplicationActive) activate();
        });
    }
}

BrivelBleTool::~BrivelBleTool() {
    if (sheetReader_) sheetReader_->finish();
}

void BrivelBleTool::begin() {
    if (state_ != State::NotInitialised) return;
    // The link's backend is chosen here unless the command line or a test chose it already.
    if (!Globals::makeController) Globals::makeController = [] { return new Controller(BleBackend::create()); };
    Globals::initialize(this, [] { Globals::PATH = new PathImpl(Platform::installDir()); });
    // The link reports what the user should hear; the app shows it.
    if (Globals::bleControl) new LinkMessages(Globals::bleControl, this);
    startDisplay();
    // The display's root is ready at once here.
    Scenes::registerAll();
    root_ = new Root;
    stage_->appLayer()->addChild(root_);
    // Above every scene and overlay of Root: the robot's world and the message log.
    stage_->appLayer()->addChild(new WorldOverlay);
    if (ticker_) ticker_->start();
    loadSheet();
}

void BrivelBleTool::startDisplay() {
    const ScreenSetup metrics(unsigned(screenPixels_.width()), unsigned(screenPixels_.height()), {1, 2}, dpi_);
    Globals::ScreenWidth = metrics.stageWidth();
    Globals::ScreenHeight = metrics.stageHeight();
    Globals::scale = metrics.GlobalsScale();
    Globals::scaleFactor = int(metrics.assetScale());
    // The sheet's folder is listed and its description parsed on a worker from here on, while
    // the display is set up and the window comes up.
    sheetReader_ = std::make_shared<SheetReader>(QStringLiteral("UI"), sheetFolder());
    Globals::safeLeft = metrics.safeLeft();
    Globals::safeRight = metrics.safeRight();
    Globals::haveNotch = metrics.haveNotch();
    delete Globals::ASSET;
    Globals::ASSET = new AssetManager(metrics.assetScale());
    stage_ = new Stage(QSizeF(metrics.stageWidth(), metrics.stageHeight()), metrics.scale(), this);
    stage_->setViewPort(metrics.viewPort());
    // On the touch displays of 7 inches and more that classrooms use (a Raspberry Pi's, tablets)
    // a control answers to 9 mm of the display; a phone keeps its 44 points.
    const double inches = std::hypot(screenPixels_.width(), screenPixels_.height()) / std::max(1.0, dpi_);
    Node::setDisplayFinger(inches >= 6.9 ? 9 / 25.4 * dpi_ / std::max(1e-6, metrics.scale()) : 0);
    new FocusManager(stage_, Globals::scale);  // the stage owns it
    AccessBridge::install(stage_);
    state_ = State::DisplayStarted;
    logger(this, "display {0}x{1} scale {2}, stage {3}x{4}, assets x{5}", screenPixels_.width(),
           screenPixels_.height(), metrics.scale(), metrics.stageWidth(), metrics.stageHeight(), Globals::scaleFactor);
}

void BrivelBleTool::showSplash() {
    QFile file(QStringLiteral("%1/x%2/logo.png").arg(Globals::PATH->images()).arg(Globals::scaleFactor));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    else logger(this, "no splash at {0}", file.fileName());
    ImageDecoder::decode(bytes, this, [this](const QImage& picture) {
        if (state_ == State::Started || picture.isNull()) return;  // the sheet was quicker
        splash_ = new Image(Texture{QPixmap::fromImage(picture), 1});
        const qreal k = Globals::ScreenHeight / picture.height();
        splash_->setScaleXY(k);
        splash_->setXY(std::trunc((Globals::ScreenWidth - picture.width() * k) / 2), 0);
        stage_->overlayLayer()->addChild(splash_);
        bar_ = new ProgressBar(175, 20);
        bar_->setXY((stage_->stageWidth() - 175) / 2, stage_->stageHeight() * 0.9);
        stage_->overlayLayer()->addChild(bar_);
    });
}

QString BrivelBleTool::sheetFolder() const {
    return QStringLiteral("%1/x%2/UI").arg(Globals::PATH->images()).arg(Globals::scaleFactor);
}

void BrivelBleTool::loadSheet() {
    state_ = State::SheetLoading;
    const QString sheet = sheetFolder();
    Globals::load([this] { onSheetLoaded(); },
                  [this](double fraction) {
                      // The splash is only worth its decode when the sheet takes more than a frame.
                      if (fraction < 1.0 && !splashAsked_) {
                          splashAsked_ = true;
                          showSplash();
                      }
                      if (bar_) bar_->setRatio(fraction);
                  },
                  {sheet}, sheetReader_);
}

void BrivelBleTool::onSheetLoaded() {
    sheetReader_.reset();
    Platform::collectGarbage();
    state_ = State::Started;
    logger(this, "asset sheet loaded");
    if (!splashAsked_) logger(this, "no splash: the sheet was ready first");
    Globals::dispatcher.dispatchEventWith(Root::START_APP);
    if (splash_) splash_->removeFromParent(true);
    if (bar_) bar_->removeFromParent(true);
    Q_EMIT started();
}

void BrivelBleTool::deactivate() {
    if (!active_) return;
    active_ = false;
    logger(this, "deactivated");
    if (ticker_) ticker_->stop();
    else FrameClock::shared().stop();
}

void BrivelBleTool::activate() {
    if (active_) return;
    active_ = true;
    logger(this, "activated");
    if (ticker_) ticker_->start();
    else FrameClock::shared().start();
}
