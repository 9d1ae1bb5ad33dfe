/*
 * Turns knob, tilt and buttons into bracket texts for the Pimlo. In joystick mode a held knob
 * makes the screen tick, onUpdate starts the repeat timer, and each timer tick reads the knob's
 * angle and sends a drive; release stops the timer and queues a stop. In tilt mode the sensor only
 * stores readings, onUpdate moves the knob by them, and the same timer path does the sending.
 * AccelerometerMode picks the path throughout, and the threshold button's text holds the current
 * threshold for the slider panel.
 */
#include "screens/remote/PimloJoyStick.h"

#include "display/Accelerometer.h"
#include "base/RepeatTimer.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Quad.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/ui/Slider.h"
#include "display/ConnectPrompt.h"
#include "screens/remote/JoyStick.h"
#include "screens/remote/PimloCommands.h"
#include "display/RemotePanel.h"
#include "display/Globals.h"
#include "base/Preferences.h"
#include "text/Translator.h"

// The timer exists before build() runs and stays idle until a touch or tilt mode starts it.
PimloJoyStick::PimloJoyStick() : RemoteScreen(Globals::pimlo) {
    myTimer = new RepeatTimer(kRepeatMs, [this] { cheakAngleAndSend(); }, this);
}

void PimloJoyStick::build() {
    // The first visit stores "150".
    const QString threshold = Preferences::pimloThreshold();

    makeBackground("RemoteBackground");
    const qreal ts = tabletScale();
    const qreal H = screenHeight();
    auto handler = [this](Button* b) { btnHandle(b); };

    const qreal base = u(170) * ts;
    const qreal jx = leftEdge() + u(30);
    // Puts the centre of the base at 62% of the screen height.
    const qreal jy = H * 0.62 - base / 2;
    // The drag callback stays empty because the repeat comes from myTimer, which also sends while
    // the finger rests without moving.
    makeJoystick("JoystickBase", jx, jy, [this] { resetStickHandle(); }, {});
    speedMc_ = makeClip("SpeedMeter", this, 0, 0);
    speedMc_->setName("speedMc");
    // Above the knob's highest reach.
    speedMc_->setXY(jx + (base - speedMc_->width()) / 2, jy - u(38) * ts - speedMc_->height() - u(4));

    tiltBtn_ = makeButton("RemoteTiltBtn", "accelerometerBtn", Translator::noop("Tilt"), this, 0, 0,
                          [this](Button*) { accelerometerBtnHandle(); });
    tiltBtn_->setScaleXY(u(1) * ts);
    tiltBtn_->setXY(jx + base + u(12), jy + u(10) * ts);

    auto* group = new Node(this);
    group->setName("btnGroup");
    const qreal col = u(84), row = u(92);
    // Half a column in, at 42 design units, the horn sits midway between the two columns below it.
    makeButton("RemoteHornBtn", "hornBtn", Translator::noop("Horn"), group, col / 2, 0, handler);
    makeButton("RemoteAvoidBtn", "avoidBtn", Translator::noop("Avoid"), group, 0, row, handler);
    makeButton("RemoteTrackingBtn", "trackingBtn", Translator::noop("Tracking"), group, col, row, handler);
    makeButton("RemoteFollowBtn", "followBtn", Translator::noop("Follow"), group, 0, 2 * row, handler);
    makeButton("RemoteExploreBtn", "exploreBtn", Translator::noop("Explore"), group, col, 2 * row, handler);
    group->setScaleXY(ts);
    // Three rows of 92 make the 276 that is halved here to centre the group on 58% of the height.
    group->setXY(rightEdge() - (col + u(60)) * ts - u(10), H * 0.58 - u(276) * ts / 2);

    Button* stop = makeButton("RemoteStopBtn", "stopBtn", Translator::noop("Stop"), this, 0, 0, handler);
    stop->setXY((screenWidth() - stop->width()) / 2, H - stop->height() - u(18));

    thresholdBtn_ = makeButton("RemoteThresholdBtn", "thresholdBtn", {}, this, 0, 0, [this](Button*) { showSlider(); });
    thresholdBtn_->setText(threshold);
    thresholdBtn_->setXY((screenWidth() - thresholdBtn_->width()) / 2, stop->y() - thresholdBtn_->height() - u(12));

    makeChrome();
    // Needs the threshold button with its text already set, since the slider takes its first value
    // from it.
    buildPanel();

    accelerometer_ = new Accelerometer(this);
    // Possible only after makeJoystick has created the knob.
    joystick_->heldChanged = [this](bool) { updateTicking(); };
}

// Frames are needed in tilt mode even with no finger on the knob. Call this after every change of
// AccelerometerMode; heldChanged covers the other half of the condition.
void PimloJoyStick::updateTicking() { setTicking(joystick_ && (AccelerometerMode || joystick_->held())); }

void PimloJoyStick::buildPanel() {
    cover_ = new Cover(screenWidth(), screenHeight(), Qt::white, 0.1, this);
    cover_->onTap([this] { clickBlack(); });

    panel_ = new Node(this);
    panel_->setName("sliderPanel");
    RemotePanel::frame(panel_, 340, 150, Translator::map("Threshold"));
    TextFormat number;
    number.size = u(30);
    number.bold = true;
    number.color = QColor("#22335c");
    panelLabel_ = new TextField(u(300), u(44), QString(), number, panel_);
    panelLabel_->setName("label");
    panelLabel_->setXY(u(20), u(44));
    slider_ = new Slider(u(280), panel_);
    slider_->setName("slider");
    // The slider counts steps of 50, so 1 to 20 stands for thresholds 50 to 1000.
    slider_->setRange(1, 20);
    slider_->setStep(1);
    // Integer division: "150" gives 3, and a text that is not a number gives 0 from toUInt.
    slider_->setValue(thresholdText().toUInt() / kThresholdStep);
    slider_->setXY(u(30), u(100));
    slider_->addEventListener(Slider::CHANGE, [this](Event&) { sliderChange(); });
    // Centring reads the panel's size, so it comes after the frame and the contents.
    panel_->setXY((screenWidth() - panel_->width()) / 2, (screenHeight() - panel_->height()) / 2);
    panel_->setVisible(false);
    panelScope(panel_, [this] { clickBlack(); });
}

// Empty until build() has made the button.
QString PimloJoyStick::thresholdText() const { return thresholdBtn_ ? thresholdBtn_->label()->text() : QString(); }

// Tilt mode ignores touched(), because the knob takes no touches then. The timer, not this method,
// does the sending.
void PimloJoyStick::onUpdate() {
    if (!joystick_) return;
    if (AccelerometerMode) {
        const QPointF knob = joystick_->stick()->pos();
        // The step is added to the knob's present place, so a steady tilt keeps pushing it until
        // moveJoystick clamps it at the rim. A reading of 0.1 on both axes shifts the target 3
        // units left and 3 down per frame.
        joystick_->moveJoystick(knob.x() - kTiltStep * accelX, knob.y() + kTiltStep * accelY);
    } else if (joystick_->touched()) {
        speedMc_->gotoAndStop(int(joystick_->speed()));
        // Called on every frame of a touch, so the 120 ms repeat depends on start() leaving a
        // running timer's interval alone.
        if (myTimer) myTimer->start();
    }
}

// Timer callback for both modes. It reads the knob at the moment of the tick, so moves between two
// ticks are not sent one by one.
void PimloJoyStick::cheakAngleAndSend() {
    if (!joystick_) return;
    angle = joystick_->getAngle();
    // Only tilt has a dead zone: the knob rarely rests exactly on the centre there, so within 40
    // design units it counts as level. In joystick mode even a small displacement drives.
    if (AccelerometerMode && joystick_->getDisTance() < kDeadZone * Globals::scale) {
        message = PimloCommands::stop();
        sendUnchecked(message);
        return;
    }
    const auto source = AccelerometerMode ? PimloCommands::Source::Accelerometer : PimloCommands::Source::Joystick;
    message = PimloCommands::drive(angle, source);
    if (connected()) {
        sendUnchecked(message);
    } else {
        // In joystick mode the next frame starts the timer again while the knob is held.
        if (myTimer && myTimer->running()) myTimer->stop();
        ConnectPrompt::show();
    }
}

// Release callback of the knob. The timer stops before the stop command is queued, so no further
// drive from it can follow the stop.
void PimloJoyStick::resetStickHandle() {
    speedMc_->gotoAndStop(0);
    if (myTimer) myTimer->stop();
    message = PimloCommands::stop();
    sendLater(message, kReleaseDelay);
}

// Dispatches on the names given in build(). An unknown name returns early, so the text left in
// message from an earlier command is not sent again.
void PimloJoyStick::btnHandle(Button* button) {
    const QString& name = button->name();
    if (name == "avoidBtn") {
        message = PimloCommands::avoid();
    } else if (name == "trackingBtn") {
        message = PimloCommands::tracking();
    } else if (name == "followBtn") {
        message = PimloCommands::follow();
    } else if (name == "exploreBtn") {
        message = PimloCommands::explore();
    } else if (name == "hornBtn") {
        message = PimloCommands::horn();
    } else if (name == "stopBtn") {
        message = PimloCommands::clear();
        sendStop(message);
        return;
    } else {
        return;
    }
    send(message);
}

// Toggles between finger and tilt steering. The mode flag flips first because updateTicking,
// onUpdate and the timer callback read it.
void PimloJoyStick::accelerometerBtnHandle() {
    if (!joystick_) return;
    AccelerometerMode = !AccelerometerMode;
    tiltBtn_->setSelected(AccelerometerMode);
    if (AccelerometerMode) {
        // Level until the sensor's first reading.
        accelX = accelY = 0;
        // The callback only stores the reading; the knob moves on the next frame, whatever rate
        // the sensor reports at.
        accelerometer_->start([this](double x, double y) {
            accelX = x;
            accelY = y;
        });
        if (myTimer) myTimer->start();
        // Centres the anchor and takes touches off the knob, so finger and tilt cannot steer at
        // once.
        joystick_->resetpivotPoint();
    } else {
        accelerometer_->stop();
        message = PimloCommands::tiltOff();
        sendUnchecked(message);
        // Undoes resetpivotPoint: the knob goes home and takes touches again.
        joystick_->resetStick();
        if (myTimer) myTimer->stop();
    }
    updateTicking();
}

void PimloJoyStick::showSlider() {
    cover_->show();
    panelLabel_->setText(thresholdText());
    // The cover is added before the panel, so the panel lies above it and its slider stays
    // reachable.
    addChild(cover_);
    addChild(panel_);
    panel_->setVisible(true);
}

// Previews the number only; the button, the stored value and the robot change when the panel
// closes. Slider 7 shows 350.
void PimloJoyStick::sliderChange() { panelLabel_->setText(QString::number(unsigned(slider_->value()) * kThresholdStep)); }

// Closing is the commit: the slider's value is shown, stored and sent even if it was not moved.
// There is no way to cancel.
void PimloJoyStick::clickBlack() {
    cover_->hide();
    panel_->setVisible(false);
    const QString value = QString::number(unsigned(slider_->value()) * kThresholdStep);
    thresholdBtn_->setText(value);
    Preferences::setPimloThreshold(value);
    message = PimloCommands::threshold(value.toUInt());
    sendUnchecked(message);
}

// Sensor and timer go first, because their callbacks use this screen, and only then does the base
// class tear down.
void PimloJoyStick::removeHandle() {
    if (accelerometer_) accelerometer_->stop();
    delete myTimer;  // stops it
    // The null pointer makes the later checks of myTimer skip it.
    myTimer = nullptr;
    RemoteScreen::removeHandle();
}
