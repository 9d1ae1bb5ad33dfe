#pragma once
// The app's root display object. It turns the navigation events of the scenes into scene
// changes with a horizontal slide, opens and closes the connection overlay, shows the block
// menu for a tapped slot and passes connection events on to scenes that declare `haveConnect`.
//
// Children, bottom to top, in the order added: the first scene, the block-menu overlay, every
// later scene, and the connection overlay while it is shown.

#include <QHash>
#include <QPointer>
#include <functional>

#include "screens/connection/BleConnecting.h"
#include "base/EventNames.h"
#include "display/blocks/BlockMenu.h"
#include "display/stage/Node.h"
#include "base/FrameClock.h"
#include "display/Scene.h"

class Root : public Node {
    Q_OBJECT
public:
    static inline const QString START_APP = EventNames::startApp;
    static inline const QString SHOW_CONNECTING = EventNames::showConnecting;
    static inline const QString HIDE_CONNECTING = EventNames::hideConnecting;
    static inline const QString SHOW_BLOCKMENU = EventNames::showBlockmenu;
    static inline const QString BLUET_CONNECTED = EventNames::blueTConnected;
    static inline const QString BLE_DISCONNECT = EventNames::bleDisconnect;

    // The slide of a new scene.
    static constexpr double kSlideSeconds = 0.5;

    using SceneFactory = std::function<Scene*()>;

    Root();
    ~Root() override;

    // "startApp": shows the device menu without a slide and adds the hidden block-menu overlay.
    void start();
    // The display's resize notification, in device pixels.
    void onResize(qreal deviceWidth, qreal deviceHeight);

    // Shows a new scene of `kind` ("Menu", "FunMenu", ...) sliding in for `direction`.
    void showScene(const QString& kind, const QString& direction);
    // The scene kinds Root can make; tests add their own.
    static void registerScene(const QString& kind, SceneFactory factory);

    Scene* activeScene() const { return active_; }
    Scene* oldScene() const { return old_; }
    BleConnecting* connectionOverlay() const { return connecting_; }
    BlockMenu* blockMenu() const { return blockMenu_; }

private:
    void showConnecting();
    void hideConnecting();
    void passOn(const QString& type);
    static QHash<QString, SceneFactory>& factories();

    QPointer<Scene> active_;
    QPointer<Scene> old_;
    QPointer<BlockMenu> blockMenu_;
    QPointer<BleConnecting> connecting_;
    QList<EventDispatcher::ListenerId> globalListeners_;
    FrameClock::Id slideEnd_ = 0;  // the end of the slide running now, when touches go on
};
