/*
 * Steers the Quillet from the knob's own drag callback, with no repeat timer and no per-frame work
 * in this class. Dragging leads to cheakAngleAndSend and release to a delayed stop, while mode
 * buttons send at once. The light and threshold buttons open pop-ups that share one cover; the
 * screen owns these dialogs, and the threshold one reports its new value back by an event that
 * updates the button's text.
 */
#include "screens/remote/QuilletJoyStick.h"

#include "display/stage/Quad.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/ui/PopUpManager.h"
#include "screens/remote/JoyStick.h"
#include "screens/remote/QuilletCommands.h"
#include "screens/remote/QuilletLightDialog.h"
#include "screens/remote/QuilletThresholdDialog.h"
#include "display/Globals.h"
#include "text/Translator.h"

QuilletJoyStick::QuilletJoyStick() : RemoteScreen(Globals::Quillet) {}

// The dialogs are created without a parent, so the screen must delete them itself. Each is taken
// out of PopUpManager first, so that the manager is not left with a deleted node. The QPointers
// are null for a dialog that was never opened or is already gone.
QuilletJoyStick::~QuilletJoyStick() {
    for (Node* d : {static_cast<Node*>(_LightcolorDialog.data()), static_cast<Node*>(_ThresholdValueDialog.data())}) {
        if (!d) continue;
        PopUpManager::removePopUp(d);
        delete d;
    }
}

void QuilletJoyStick::build() {
    makeBackground("QuilletBackground", Fit::Height);
    const qreal ts = tabletScale();
    const qreal H = screenHeight();
    auto handler = [this](Button* b) { btnHandle(b); };

    const qreal base = u(170) * ts;
    const qreal jx = leftEdge() + u(30);
    // Puts the centre of the base at 56% of the height, the line the button group is centred on
    // too.
    const qreal jy = H * 0.56 - base / 2;
    // The second callback is the drag tick. It comes only on moves, so a finger resting in place
    // sends nothing new.
    makeJoystick("JoystickBase", jx, jy, [this] { resetStickHandle(); }, [this] { cheakAngleAndSend(); });

    auto* group = new Node(this);
    group->setName("btnGroup");
    const qreal col = u(84), row = u(92);
    makeButton("RemoteAvoidBtn", "avoidBtn", Translator::noop("Avoid"), group, 0, 0, handler);
    makeButton("RemoteTrackingBtn", "trackingBtn", Translator::noop("Tracking"), group, col, 0, handler);
    makeButton("RemoteFollowBtn", "followBtn", Translator::noop("Follow"), group, 0, row, handler);
    makeButton("RemoteLightsBtn", "lightBtn", Translator::noop("Lights"), group, col, row, handler);
    group->setScaleXY(ts);
    group->setXY(rightEdge() - (col + u(60)) * ts - u(10), H * 0.56 - (row + u(84)) * ts / 2);

    auto* bottom = new Node(this);
    bottom->setName("bottomGroup");
    Button* stop = makeButton("RemoteStopBtn", "stopBtn", Translator::noop("Stop"), bottom, 0, 0, handler);
    thresholdBtn_ = makeButton("RemoteThresholdBtn", "thresholdBtn", {}, bottom, stop->width() + u(16), u(6), handler);
    // The button starts with the stored number; afterwards only setThresholdValue changes it.
    thresholdBtn_->setText(QString::number(QuilletThresholdDialog::storedThreshold()));
    bottom->setScaleXY(ts);
    // The group is scaled before it is placed, because its width and height enter the position.
    bottom->setXY((screenWidth() - bottom->width()) / 2, H - bottom->height() - u(16));

    makeChrome();

    cover_ = new Cover(screenWidth(), screenHeight(), Qt::black, 0.3, this);
    cover_->onTap([this] { TouchBlack(); });
}

// Empty until build() has made the button.
QString QuilletJoyStick::thresholdText() const { return thresholdBtn_ ? thresholdBtn_->label()->text() : QString(); }

void QuilletJoyStick::cheakAngleAndSend() {
    if (!joystick_) return;
    angle = joystick_->getAngle();
    message = QuilletCommands::drive(angle);
    send(message);
}

// The delay puts the stop 0.12 s behind the release, so it does not crowd the last drive command.
void QuilletJoyStick::resetStickHandle() {
    message = QuilletCommands::stop();
    sendLater(message, kReleaseDelay);
}

// Dispatches on the names given in build(). The dialog buttons return before the send at the end,
// since opening a dialog is no command, and an unknown name returns so that an old message is not
// sent again.
void QuilletJoyStick::btnHandle(Button* button) {
    const QString& name = button->name();
    if (name == "lightBtn") {
        showLightcolorDialog();
        return;
    }
    if (name == "thresholdBtn") {
        showThresholdValueDialog();
        return;
    }
    if (name == "avoidBtn") {
        message = QuilletCommands::avoid();
    } else if (name == "trackingBtn") {
        message = QuilletCommands::tracking();
    } else if (name == "followBtn") {
        message = QuilletCommands::follow();
    } else if (name == "stopBtn") {
        message = QuilletCommands::stop();
        sendStop(message);
        return;
    } else {
        return;
    }
    send(message);
}

// Shared by both dialogs and run on every opening, so it also makes a dialog visible again that
// was closed before.
void QuilletJoyStick::openDialog(Node* dialog) {
    dialog->setScaleXY(tabletScale());
    dialog->setVisible(true);
    cover_->show();
    PopUpManager::addPopUp(dialog, false, true);
}

// Builds the dialog on the first call and reuses it later, so the swatch and the picker keep their
// last state between openings.
void QuilletJoyStick::showLightcolorDialog() {
    if (!_LightcolorDialog) {
        _LightcolorDialog = new QuilletLightDialog;
        // The focus lambda may be called after the dialog is deleted. The QPointer then turns null
        // and the list is empty, where a raw pointer would dangle.
        QPointer<QuilletLightDialog> dialog(_LightcolorDialog);
        panelScope(_LightcolorDialog, [this] { TouchBlack(); }, [dialog] {
            return dialog ? QList<FocusTarget>{dialog->pickerTarget()} : QList<FocusTarget>{};
        });
    }
    openDialog(_LightcolorDialog);
}

void QuilletJoyStick::showThresholdValueDialog() {
    if (!_ThresholdValueDialog) {
        _ThresholdValueDialog = new QuilletThresholdDialog;
        // Registered inside the creation branch, so reopening the dialog does not add a second
        // listener.
        _ThresholdValueDialog->addEventListener(QuilletThresholdDialog::SET_THRESHOLD_VALUE,
                                                [this](Event& e) { setThresholdValue(e); });
        panelScope(_ThresholdValueDialog, [this] { TouchBlack(); });
    }
    openDialog(_ThresholdValueDialog);
}

// Only the text on the button changes here; nothing is stored or sent.
void QuilletJoyStick::setThresholdValue(Event& event) {
    if (thresholdBtn_) thresholdBtn_->setText(event.data.toString());
}

// Takes down whichever dialog is open without asking which. The dialog objects stay with the
// screen for the next opening, and closing sends nothing.
void QuilletJoyStick::TouchBlack() {
    cover_->hide();
    PopUpManager::removeAllPopUps();
}
