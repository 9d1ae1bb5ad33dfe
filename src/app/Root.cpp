/*
 * Swaps the app's scenes and lays the overlays over them. Navigation events on this node, and
 * start(), lead to showScene(), which builds a scene from its registered factory, slides it in and
 * disposes of the one it replaces. App-wide requests arrive over Globals::dispatcher instead. The
 * "Menu" factory must be registered before START_APP, since start() asks for it at once.
 */
#include "app/Root.h"

#include "screens/connection/BleConnecting.h"
#include "display/blocks/BlockMenu.h"
#include "display/stage/Stage.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "base/Platform.h"
#include "display/Scene.h"
#include "text/Translator.h"

// A static inside the function is built on first use, so registration works however early it
// comes.
QHash<QString, Root::SceneFactory>& Root::factories() {
    static QHash<QString, SceneFactory> f;
    return f;
}

// Registering a kind again replaces its earlier factory.
void Root::registerScene(const QString& kind, SceneFactory factory) { factories().insert(kind, std::move(factory)); }

Root::Root() {
    // The asset sheet's clips run on the frame clock, which this root's frames drive.
    logger(this, "root created");
    const QList<QPair<QString, QString>> navigation{{EventNames::startRocker, "RemoteControl"},
                                                    {EventNames::startDiy, "DiyControl"},
                                                    {EventNames::showFun, "FunMenu"},
                                                    {EventNames::showMenu, "Menu"},
                                                    {EventNames::showCode, "CodingScreen"}};
    for (const auto& [event, kind] : navigation) {
        // The lambda takes its own copy of kind, as it runs long after the loop's list is gone.
        // The event's data carries the slide direction.
        addEventListener(event, [this, kind = kind](Event& e) { showScene(kind, e.data.toString()); });
    }
    auto& bus = Globals::dispatcher;
    globalListeners_ << bus.addEventListener(SHOW_CONNECTING, [this](Event&) { showConnecting(); })
                     << bus.addEventListener(HIDE_CONNECTING, [this](Event&) { hideConnecting(); })
                     << bus.addEventListener(SHOW_BLOCKMENU, [this](Event& e) {
                            if (!blockMenu_) return;
                            addChild(blockMenu_);
                            blockMenu_->setVisible(true);
                            blockMenu_->drawMenu(e.data.value<QObject*>());
                        })
                     << bus.addEventListener(BLUET_CONNECTED, [this](Event&) { passOn(BLUET_CONNECTED); })
                     << bus.addEventListener(BLE_DISCONNECT, [this](Event&) { passOn(BLE_DISCONNECT); })
                     << bus.addEventListener(START_APP, [this](Event&) { start(); });
    Translator::initializeLanguageList();
}

Root::~Root() {
    // The dispatcher outlives this object, and the listeners capture this.
    for (auto id : std::as_const(globalListeners_)) Globals::dispatcher.removeEventListener(id);
    // A slide still under way has the touches held, and its cancelled callback can no longer let
    // them go, so that is done here.
    if (slideEnd_) {
        FrameClock::shared().cancel(slideEnd_);
        if (Stage* stage = Stage::current()) stage->touches().setHeld(false);
    }
}

void Root::start() {
    logger(this, "start");
    showScene("Menu", QString());
    blockMenu_ = new BlockMenu;
    addChild(blockMenu_);
    blockMenu_->setVisible(false);
}

void Root::showScene(const QString& kind, const QString& direction) {
    // An unknown kind yields an empty factory, and the current scene then stays as it is.
    const auto factory = factories().value(kind);
    if (!factory) {
        logger(this, "Invalid scene: {0}", kind);
        return;
    }
    Scene* scene = factory();
    logger(this, "show {0} {1}", kind, direction);
    // The first scene has nothing to replace: it appears without a slide, and sceneShown goes out
    // at once.
    if (!active_) {
        active_ = scene;
        addChild(scene);
        scene->init(Globals::ScreenWidth, Globals::ScreenHeight);
        // The first screen's art decodes side by side while its first frame is set up.
        if (Stage* stage = Stage::current()) stage->prefetchShownPictures();
        Globals::dispatcher.dispatchEventWith(EventNames::sceneShown);
        return;
    }
    // A guarded pointer, because the old scene may be deleted before the slide's end callback
    // looks at it.
    QPointer<Scene> replaced = active_.data();
    old_ = replaced;
    active_ = scene;
    addChild(scene);
    scene->init(Globals::ScreenWidth, Globals::ScreenHeight);

    // The resting place is read after init() and before the scene is moved aside. On a stage 568
    // wide, "left" starts the scene at 1136, and any other direction starts it at -568.
    const qreal target = scene->x();
    scene->setX(direction == "left" ? 2 * Globals::ScreenWidth : -Globals::ScreenWidth);
    // Touches during the slide wait for its end, so a tap on a control still sliding in is taken
    // where the control comes to rest rather than lost.
    if (Stage* stage = Stage::current()) stage->touches().setHeld(true);
    // A new scene during a slide drops the earlier end callback, so touches stay held until the
    // last slide is over and sceneShown is sent once for both.
    FrameClock::shared().cancel(slideEnd_);
    slideEnd_ = FrameClock::shared().callLater(kSlideSeconds, [this] {
        slideEnd_ = 0;
        if (Stage* stage = Stage::current()) stage->touches().setHeld(false);
        Globals::dispatcher.dispatchEventWith(EventNames::sceneShown);
    }, this);
    // Each slide captures the scene it replaces, so overlapping slides clear away their own; old_
    // is reset only if it still names that scene.
    scene->tweenTo(Node::Property::X, target, kSlideSeconds, QEasingCurve::OutExpo, [this, replaced] {
        if (!replaced) return;
        if (old_ == replaced) old_ = nullptr;
        replaced->removeEventListeners();
        replaced->removeFromParent();
        replaced->releaseTreePictures();  // now, not when the deferred delete comes
        replaced->dispose();
        // The screen left behind goes with its pictures; what the new one does not show goes too.
        if (Stage* stage = Stage::current()) stage->releaseHiddenPictures();
        Platform::collectGarbage();
    });
}

void Root::onResize(qreal deviceWidth, qreal deviceHeight) {
    Stage* stage = Stage::current();
    const qreal k = stage ? stage->contentScale() : 1.0;
    // Device pixels become stage units: 1136 by 640 at a content scale of 2 gives a stage of 568
    // by 320, and the view port multiplies back to 1136 by 640.
    const qreal w = deviceWidth / k;
    const qreal h = deviceHeight / k;
    if (stage) {
        stage->setSize(QSizeF(w, h));
        stage->setViewPort(QRectF(0, 0, w * k, h * k));
    }
    if (active_) active_->resizeTo(w, h);
}

void Root::showConnecting() {
    if (connecting_) return;  // one overlay at a time; it covers what asks for it
    connecting_ = new BleConnecting;
    addChild(connecting_);
}

void Root::hideConnecting() {
    if (!connecting_) return;
    BleConnecting* overlay = connecting_;
    // Cleared before the teardown, so a second hide request raised during it returns at once.
    connecting_ = nullptr;
    overlay->removeHandle();
    overlay->removeFromParent();
    overlay->dispose();
}

void Root::passOn(const QString& type) {
    // A scene sliding out is no longer active_, so it does not get these link events.
    if (active_ && active_->declaresHaveConnect()) active_->dispatchEventWith(type);
}
