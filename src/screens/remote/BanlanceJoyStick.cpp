/*
 * Two paths lead to send(): a repeat timer that reads the knob's angle, and a grid of buttons that
 * send their text once per press. onUpdate() starts the timer once the knob is off centre, and
 * resetStickHandle() stops it and sends the stop text. Both paths leave their last text in
 * message.
 */
#include "screens/remote/BanlanceJoyStick.h"

#include "base/RepeatTimer.h"
#include "display/stage/MovieClip.h"
#include "display/ui/Button.h"
#include "screens/remote/BalanceCommands.h"
#include "screens/remote/JoyStick.h"
#include "display/Globals.h"
#include "text/Translator.h"

namespace {
// Button name, sheet symbol, caption, text sent; in the order of the grid, row by row.
struct Key {
    QString name;
    QString symbol;
    QString caption;
    QString text;
};
const QList<Key>& keys() {
    static const QList<Key> k{
        {"avoidBtn", "RemoteAvoidBtn", Translator::noop("Avoid"), "2"},
        {"followBtn", "RemoteFollowBtn", Translator::noop("Follow"), "1"},
        {"followBtn2", "RemoteFollow2Btn", Translator::noop("Follow 2"), "0"},
        {"upBtn", "RemoteUpBtn", Translator::noop("Up"), "5"},
        {"stayBtn", "RemoteStayBtn", Translator::noop("Stay"), "s"},
        {"downBtn", "RemoteDownBtn", Translator::noop("Down"), "4"},
        {"lightSubBtn", "RemoteDimmerBtn", Translator::noop("Dimmer"), "7"},
        {"lightModeBtn", "RemoteLightModeBtn", Translator::noop("Light mode"), "3"},
        {"lightAddBtn", "RemoteBrighterBtn", Translator::noop("Brighter"), "8"},
    };
    return k;
}
}  // namespace

BanlanceJoyStick::BanlanceJoyStick() : RemoteScreen(Globals::balanceCar) {
    myTimer = new RepeatTimer(kRepeatMs, [this] { cheakAngleAndSend(); }, this);
}

void BanlanceJoyStick::build() {
    makeBackground("RemoteBackground");
    const qreal ts = tabletScale();
    const qreal H = screenHeight();

    const qreal base = u(170) * ts;
    const qreal jx = leftEdge() + u(30);
    const qreal jy = H * 0.6 - base / 2;
    // The last callback stays empty, because the timer sends the directions here.
    Node* group = makeJoystick("JoystickBaseRing", jx, jy, [this] { resetStickHandle(); }, {});
    // The speed ring lies in the base, under the knob.
    speedMc_ = makeClip("SpeedRing", group, 0, 0);
    speedMc_->setName("speedMc");
    group->addChildAt(speedMc_, 1);

    auto* buttons = new Node(this);
    buttons->setName("btnGroup");
    const qreal col = u(78), row = u(84);
    for (int i = 0; i < keys().size(); ++i) {
        const Key& k = keys()[i];
        // Three to a row: key 7, lightModeBtn, lands in column 1 of row 2.
        makeButton(k.symbol, k.name, k.caption, buttons, (i % 3) * col, (i / 3) * row, [this](Button* b) { btnHandle(b); });
    }
    lightMc_ = makeClip("LightMeter", buttons, 0, 3 * row - u(2));
    lightMc_->setName("lightMc");
    lightMc_->setX((2 * col + u(60) - lightMc_->width()) / 2);
    buttons->setScaleXY(ts);
    const qreal groupHeight = (3 * row + u(34)) * ts;
    // The group is scaled by ts, so its width and height count times ts here. On a low screen the
    // lower limit of u(64) takes over from the centring.
    buttons->setXY(rightEdge() - (2 * col + u(60)) * ts - u(10), std::max(u(64), H * 0.56 - groupHeight / 2));

    makeChrome();
    joystick_->heldChanged = [this](bool held) { setTicking(held); };
}

// touched() turns false when both readings are zero, so a knob resting at the centre starts no
// timer.
void BanlanceJoyStick::onUpdate() {
    if (!joystick_ || !joystick_->touched()) return;
    speedMc_->gotoAndStop(int(joystick_->speed()));
    if (myTimer) myTimer->start();
}

void BanlanceJoyStick::cheakAngleAndSend() {
    if (!joystick_) return;
    angle = joystick_->getAngle();
    message = BalanceCommands::direction(angle);
    // The timer keeps running without a robot, so the prompt comes back while the knob is held.
    send(message);
}

// The timer stops before the stop text goes out. The knob is centred by now, and direction() has a
// text for every angle, so one more tick would send a direction after the stop.
void BanlanceJoyStick::resetStickHandle() {
    speedMc_->gotoAndStop(0);
    if (myTimer) myTimer->stop();
    message = BalanceCommands::release();
    send(message);
}

void BanlanceJoyStick::btnHandle(Button* button) {
    const Key* key = nullptr;
    for (const Key& k : keys())
        if (button->name() == k.name) key = &k;
    if (!key) return;
    message = key->text;
    if (connected()) {
        // The meter follows the app's own count, which starts at 0, and moves only while
        // connected.
        const int step = key->name == "lightAddBtn" ? 1 : key->name == "lightSubBtn" ? -1 : 0;
        if (step != 0) {
            lightMode = BalanceCommands::stepLight(lightMode, step);
            lightMc_->gotoAndStop(lightMode);
        }
    }
    send(message);
}

// With the pointer null, onUpdate() and resetStickHandle() skip the timer if they still run.
void BanlanceJoyStick::removeHandle() {
    delete myTimer;  // stops it
    myTimer = nullptr;
    RemoteScreen::removeHandle();
}
