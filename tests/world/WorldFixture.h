#pragma once
// Starts the app, connects the virtual robot of a model over the app's real link, opens its
// remote scene and finds the world layer above it. Texts go to the robot through the link
// controller, as the screens send them.

#include <QObject>
#include <ostream>

#include "AppTest.h"
#include "link/ble/Controller.h"
#include "base/FrameClock.h"
#include "display/stage/Stage.h"
#include "display/ui/Button.h"
#include "screens/remote/RemoteControl.h"
#include "screens/remote/RemoteScreen.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "link/robots/VirtualRobot.h"
#include "screens/world/LogView.h"
#include "screens/world/WorldOverlay.h"
#include "screens/world/WorldPanel.h"
#include "screens/world/WorldView.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class WorldFixture : public AppTest {
protected:
    // Connected and on the model's remote scene, with the panel closed.
    bool connectTo(const QString& model, QSize pixels = QSize(1334, 750), double dpi = 326) {
        startApp(pixels, dpi);
        if (!app().openSceneConnected(model, "RemoteControl")) return false;
        robot = AppDriver::currentRobot();
        if (Notify::canShow() && Notify::getInstance().isShown()) Notify::getInstance().hideNotify();
        overlay = overlayOf(app());
        return overlay && robot;
    }

    static WorldOverlay* overlayOf(AppDriver& driver) {
        return WorldOverlay::of(driver.stage());
    }

    // Taps the corner button; the panel is there afterwards.
    WorldPanel* openPanel() {
        app().tap(overlay->openButton());
        step();
        return overlay->panel();
    }

    RemoteScreen* screen() const {
        auto* scene = qobject_cast<RemoteControl*>(app_->activeScene());
        return scene ? scene->screen() : nullptr;
    }

    // Writes a text to the robot and lets the chunks and the reply go by.
    void send(const QString& text, double seconds = 0.4) {
        Globals::bleControl->writeCharacteristic(text);
        stepSeconds(seconds);
    }

    void place(double x, double y, double heading) { robot->state().place(x, y, heading, FrameClock::shared().now()); }

    // Where the drawn robot is on the stage.
    QPointF robotOnStage() const {
        WorldView* view = overlay->panel()->worldView();
        return view->mapToScene(view->localOf(QPointF(robot->state().x(), robot->state().y())));
    }

    VirtualRobot* robot = nullptr;
    WorldOverlay* overlay = nullptr;
};
