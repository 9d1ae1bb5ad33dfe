/*
 * Lays out the remote and turns its input into commands. The joystick's drag tick ends in a drive
 * command, letting go in a delayed release, and the three buttons share one handler that tells
 * them apart by name. Each path leaves its text in message before sending it, and the speed meter
 * follows the drive and release paths.
 */
#include "screens/remote/TarvikJoyStick.h"

#include "display/stage/MovieClip.h"
#include "display/ui/Button.h"
#include "screens/remote/JoyStick.h"
#include "screens/remote/TarvikCommands.h"
#include "display/Globals.h"
#include "text/Translator.h"

TarvikJoyStick::TarvikJoyStick() : RemoteScreen(Globals::tarvik) {}

void TarvikJoyStick::build() {
    makeBackground("RemoteBackground");
    const qreal ts = tabletScale();
    const qreal H = screenHeight();

    // Used here only for placing: the joystick is centred at 62% of the screen height, and the
    // meter is centred over it.
    const qreal base = u(170) * ts;
    const qreal jx = leftEdge() + u(30);
    const qreal jy = H * 0.62 - base / 2;
    makeJoystick("JoystickBase", jx, jy, [this] { resetStickHandle(); }, [this] { cheakAngleAndSend(); });
    speedMc_ = makeClip("SpeedMeter", this, 0, 0);
    speedMc_->setName("speedMc");
    // Above the knob's highest reach.
    speedMc_->setXY(jx + (base - speedMc_->width()) / 2, jy - u(38) * ts - speedMc_->height() - u(4));

    auto* group = new Node(this);
    group->setName("btnGroup");
    auto handler = [this](Button* b) { btnHandle(b); };
    makeButton("RemoteAvoidBtn", "avoidBtn", Translator::noop("Avoid"), group, 0, 0, handler);
    makeButton("RemoteTrackingBtn", "trackingBtn", Translator::noop("Tracking"), group, 0, u(100), handler);
    group->setScaleXY(ts);
    // The space allowed for the buttons, 60 by 160 units, grows with the tablet scale as the group
    // does, while the margins do not.
    group->setXY(rightEdge() - u(60) * ts - u(30), H * 0.6 - u(160) * ts / 2 - u(10));

    Button* stop = makeButton("RemoteStopBtn", "stopBtn", Translator::noop("Stop"), this, 0, 0, handler);
    stop->setScaleXY(u(1) * ts);
    stop->setXY((screenWidth() - stop->width()) / 2, H - stop->height() - u(18));

    makeChrome();
}

void TarvikJoyStick::cheakAngleAndSend() {
    if (!joystick_) return;
    angle = joystick_->getAngle();
    // The level of the touch event before this tick.
    const unsigned level = joystick_->speed();
    // The level doubles as the meter's frame number, and letting go returns it to frame 0.
    speedMc_->gotoAndStop(int(level));
    message = TarvikCommands::drive(angle, level);
    send(message);
}

void TarvikJoyStick::resetStickHandle() {
    speedMc_->gotoAndStop(0);
    message = TarvikCommands::release();
    sendLater(message, kReleaseDelay);
}

void TarvikJoyStick::btnHandle(Button* button) {
    const QString& name = button->name();
    if (name == "avoidBtn") {
        message = TarvikCommands::avoid();
    } else if (name == "trackingBtn") {
        message = TarvikCommands::tracking();
    } else if (name == "stopBtn") {
        message = TarvikCommands::stop();
        // Stop has its own sending call, so it must return before the common send below.
        sendStop(message);
        return;
    } else {
        // An unknown name sends nothing and leaves message as it was.
        return;
    }
    send(message);
}
