#include "tools/driver/AppDriver.h"

#include <QCoreApplication>
#include <QEvent>

#include "ble/Controller.h"
#include "platform/FrameClock.h"
#include "platform/ImageDecoder.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/display/Stage.h"
#include "platform/ui/PopUpManager.h"
#include "projects/DataManager.h"
#include "shell/AppSettings.h"
#include "shell/BrivelBleTool.h"
#include "shell/FirstRunMarker.h"
#include "shell/Globals.h"
#include "shell/Notify.h"
#include "shell/Root.h"
#include "shell/Translator.h"
#include "sim/VirtualCentral.h"
#include "sim/VirtualRobot.h"

AppDriver::AppDriver(const QString& storageDir) {
    resetState();
    ImageDecoder::setSynchronous(true);
    Platform::setPrivateStorageDir(storageDir);
    Globals::makeController = [] { return new Controller(new VirtualCentral); };
}

AppDriver::~AppDriver() {
    stop();
    resetState();
}

void AppDriver::resetState() {
    flushDeletes();
    FrameClock::shared().reset();
    Globals::resetForTests();
    Translator::resetForTests();
    AppSettings::reload();
    // The device speaks English unless a test says otherwise, whatever the machine's locale.
    Platform::setDeviceLocaleName(QStringLiteral("en_US"));
    PreferenceStore::closeAll();
    // The project store follows the storage directory: its next use opens the file there.
    DataManager::setStorePath({});
    DataManager::setNotifier({});
}

void AppDriver::begin(QSize pixels, double dpi) {
    stop();
    if (!firstRun_ && !FirstRunMarker::exists()) FirstRunMarker::create(Globals::version);
    tool_ = std::make_unique<BrivelBleTool>(pixels, dpi);
    tool_->begin();
}

bool AppDriver::start(QSize pixels, double dpi, int maxFrames) {
    begin(pixels, dpi);
    for (int i = 0; i < maxFrames && tool_->state() != BrivelBleTool::State::Started; ++i) step();
    if (tool_->state() != BrivelBleTool::State::Started) return false;
    step();
    return true;
}

void AppDriver::stop() {
    if (!tool_) return;
    Notify::releaseInstance();
    PopUpManager::removeAllPopUps(true);
    flushDeletes();
    tool_.reset();
    flushDeletes();
}

void AppDriver::flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void AppDriver::step(int frames, int ms) {
    for (int i = 0; i < frames; ++i) {
        FrameClock::shared().advance(ms);
        flushDeletes();
    }
}

void AppDriver::stepSeconds(double seconds) { step(int(seconds * 1000 / 16) + 1, 16); }

Stage* AppDriver::stage() const { return tool_ ? tool_->stage() : nullptr; }
Root* AppDriver::root() const { return tool_ ? tool_->root() : nullptr; }
Scene* AppDriver::activeScene() const { return root() ? root()->activeScene() : nullptr; }

void AppDriver::press(QPointF p) { stage()->touches().press(p); }
void AppDriver::move(QPointF p) { stage()->touches().move(p); }
void AppDriver::release(QPointF p) {
    stage()->touches().release(p);
    flushDeletes();
}
void AppDriver::tap(QPointF p) {
    press(p);
    release(p);
}

QPointF AppDriver::centreOf(const Node* node) {
    const QPointF c = node->bounds().center();
    return node->parentItem() ? node->parentItem()->mapToScene(c) : c;
}

void AppDriver::tap(const Node* node) { tap(centreOf(node)); }

void AppDriver::drag(QPointF from, QPointF to, int steps) {
    press(from);
    for (int i = 1; i <= steps; ++i) {
        step();
        move(from + (to - from) * (double(i) / steps));
    }
    release(to);
}

QImage AppDriver::grab() const { return stage() ? stage()->grab() : QImage(); }

VirtualCentral* AppDriver::virtualRobots() {
    return Globals::bleControl ? qobject_cast<VirtualCentral*>(Globals::bleControl->central()) : nullptr;
}

VirtualRobot* AppDriver::currentRobot() {
    VirtualCentral* robots = virtualRobots();
    return robots ? robots->robot(Globals::currentDevive) : nullptr;
}

bool AppDriver::connectVirtualRobot(double maxSeconds) {
    Controller* link = Globals::bleControl;
    VirtualRobot* robot = currentRobot();
    if (!link || !robot) return false;
    link->setup();
    link->refreshScan();
    const int frames = int(maxSeconds * 1000 / 16) + 1;
    for (int i = 0; i < frames && !(Globals::bleIsConnect && robot->subscribed()); ++i) step();
    return Globals::bleIsConnect && robot->subscribed();
}
