/*
 * Brings the whole app up inside the caller's process and plays the outside world for it. Time
 * moves only through step, which advances the shared frame clock and then delivers deferred
 * deletes, so nothing here waits for real time. Keys and pointer input take one of two ways,
 * picked by throughView_: as Qt events to the shown view, or straight to the stage's own key and
 * touch handlers. The clock, globals, translator and stores are shared by the process, which is
 * why the constructor and the destructor both reset them.
 */
#include "tools/driver/AppDriver.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "link/ble/Controller.h"
#include "screens/diy/DiyButtonStore.h"
#include "display/Accelerometer.h"
#include "base/FrameClock.h"
#include "display/ImageDecoder.h"
#include "base/Platform.h"
#include "base/PreferenceStore.h"
#include "display/stage/Stage.h"
#include "display/ui/PopUpManager.h"
#include "link/store/DataManager.h"
#include "base/AppSettings.h"
#include "app/BrivelBleTool.h"
#include "base/FirstRunMarker.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "text/Translator.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"

AppDriver::AppDriver(const QString& storageDir) {
    resetState();
    ImageDecoder::setSynchronous(true);
    Platform::setPrivateStorageDir(storageDir);
    Globals::makeController = [] { return new Controller(new VirtualCentral); };
}

// The app is taken down before the reset, so its destructors still find the globals and stores it
// ran with.
AppDriver::~AppDriver() {
    stop();
    resetState();
}

void AppDriver::resetState() {
    // Objects waiting for deletion go first, while the clock and globals they may use are still as
    // they left them.
    flushDeletes();
    FrameClock::shared().reset();
    Globals::resetForTests();
    Translator::resetForTests();
    AppSettings::reload();
    // The device speaks English unless a test says otherwise, whatever the machine's locale.
    Platform::setDeviceLocaleName(QStringLiteral("en_US"));
    PreferenceStore::closeAll();
    Accelerometer::setOrientationForTests(Qt::PrimaryOrientation, Qt::PrimaryOrientation);
    DiyButtonStore::forgetKeptCopiesForTests();
    // The project store follows the storage directory: its next use opens the file there.
    DataManager::setStorePath({});
}

void AppDriver::begin(QSize pixels, double dpi) {
    stop();
    // A marker that is already there is left alone, also when a first run was asked for.
    if (!firstRun_ && !FirstRunMarker::exists()) FirstRunMarker::create(Globals::version);
    tool_ = std::make_unique<BrivelBleTool>(pixels, dpi);
    tool_->begin();
}

bool AppDriver::start(QSize pixels, double dpi, int maxFrames) {
    begin(pixels, dpi);
    // The state is tested before each step, so an app that is already started costs no frame here.
    // The default 600 frames of 16 ms allow 9.6 simulated seconds.
    for (int i = 0; i < maxFrames && tool_->state() != BrivelBleTool::State::Started; ++i) step();
    if (tool_->state() != BrivelBleTool::State::Started) return false;
    step();
    return true;
}

void AppDriver::stop() {
    throughView_ = false;
    route_ = {};
    if (!tool_) return;
    // Notices and pop-ups are released while the app still exists. The first flush carries out the
    // deletes they deferred, the second those deferred by the app's own destruction.
    Notify::releaseInstance();
    PopUpManager::removeAllPopUps(true);
    flushDeletes();
    tool_.reset();
    flushDeletes();
}

// Qt carries out deleteLater when control returns to an event loop. Between hand-made steps none
// runs, so the events are delivered here, for all receivers.
void AppDriver::flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void AppDriver::step(int frames, int ms) {
    for (int i = 0; i < frames; ++i) {
        FrameClock::shared().advance(ms);
        flushDeletes();
    }
}

// Rounds up to whole frames: 0.6 s is 600 / 16 = 37.5, cut to 37, plus 1, so 38 frames or 608 ms.
void AppDriver::stepSeconds(double seconds) { step(int(seconds * 1000 / 16) + 1, 16); }

Stage* AppDriver::stage() const { return tool_ ? tool_->stage() : nullptr; }
Root* AppDriver::root() const { return tool_ ? tool_->root() : nullptr; }
Scene* AppDriver::activeScene() const { return root() ? root()->activeScene() : nullptr; }

void AppDriver::showView(PointerRoute route) {
    // The plain showView clears route_, so the new route has to be stored after it.
    showView();
    route_ = std::move(route);
}

void AppDriver::showView() {
    route_ = {};
    QGraphicsView* view = stage()->createView();
    view->show();
    QApplication::setActiveWindow(view);
    throughView_ = true;
}

void AppDriver::sendMouse(int type, QPointF p) {
    QGraphicsView* view = stage()->view();
    // mapFromScene gives whole view pixels, so a route and a mouse event both get the rounded
    // point.
    const QPointF local = view->mapFromScene(p);
    if (route_) {
        route_(type, local);
        return;
    }
    // Qt wants the buttons held after the event, and separately the one that caused it. A press is
    // left/left, a move has no causing button but left held, and a release is caused by left with
    // none held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(QEvent::Type(type), local, view->viewport()->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
}

void AppDriver::typeKeys(const QString& text) {
    QGraphicsView* view = stage()->view();
    if (!view) return;
    for (const QChar c : text) {
        // Looked up again for each character, since a key may move the focus. Press and release of
        // one character go to the same widget.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
        const bool backspace = c == u'\b';
        const int key = backspace ? Qt::Key_Backspace : 0;
        const QString typed = backspace ? QString() : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(target, &release);
    }
}

void AppDriver::sendKey(bool release, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    if (!stage()) return;
    QGraphicsView* view = stage()->view();
    if (throughView_ && view) {
        QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(view, &event);
    } else {
        KeyPress press;
        press.key = key;
        press.modifiers = modifiers;
        press.release = release;
        press.autoRepeat = autoRepeat;
        stage()->keys().key(press);
    }
    // A key can close things, so their deletes are carried out before returning, without moving
    // the clock.
    flushDeletes();
}

void AppDriver::keyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    sendKey(false, key, modifiers, autoRepeat);
}
void AppDriver::keyUp(int key, Qt::KeyboardModifiers modifiers) { sendKey(true, key, modifiers, false); }
void AppDriver::key(int key, Qt::KeyboardModifiers modifiers) {
    keyDown(key, modifiers);
    keyUp(key, modifiers);
}

void AppDriver::press(QPointF p) {
    if (throughView_ && stage()->view()) sendMouse(QEvent::MouseButtonPress, p);
    else stage()->touches().press(p);
}
void AppDriver::move(QPointF p) {
    if (throughView_ && stage()->view()) sendMouse(QEvent::MouseMove, p);
    else stage()->touches().move(p);
}
void AppDriver::release(QPointF p) {
    if (throughView_ && stage()->view()) sendMouse(QEvent::MouseButtonRelease, p);
    else stage()->touches().release(p);
    flushDeletes();
}
void AppDriver::tap(QPointF p) {
    press(p);
    release(p);
}

QPointF AppDriver::centreOf(const Node* node) {
    // The centre is mapped through the parent, so bounds() counts in the parent's coordinates.
    // With an unscaled parent at (100, 50), a centre of (20, 10) becomes (120, 60).
    const QPointF c = node->bounds().center();
    return node->parentItem() ? node->parentItem()->mapToScene(c) : c;
}

void AppDriver::tap(const Node* node) { tap(centreOf(node)); }

void AppDriver::drag(QPointF from, QPointF to, int steps) {
    press(from);
    for (int i = 1; i <= steps; ++i) {
        step();
        // Each point is worked out from the start, so no rounding adds up and the last move lands
        // on `to`. From 0 to 80 in 8 steps gives 10, 20 and so on up to 80.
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
    // Covers an app not yet started, a central that is not the virtual one and a model without a
    // robot.
    if (!link || !robot) return false;
    link->setup();
    link->refreshScan();
    const int frames = int(maxSeconds * 1000 / 16) + 1;
    for (int i = 0; i < frames && !(Globals::bleIsConnect && robot->subscribed()); ++i) step();
    return Globals::bleIsConnect && robot->subscribed();
}

Scene* AppDriver::openScene(const QString& model, const QString& kind) {
    Globals::currentDevive = model;
    if (!root()) return nullptr;
    root()->showScene(kind, QStringLiteral("left"));
    // The slide takes half a second.
    stepSeconds(0.6);
    return activeScene();
}

Scene* AppDriver::openSceneConnected(const QString& model, const QString& kind) {
    // Set before connecting, because currentRobot looks the robot up by this global.
    Globals::currentDevive = model;
    return connectVirtualRobot() ? openScene(model, kind) : nullptr;
}
