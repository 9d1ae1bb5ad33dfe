#pragma once
// The Pimlo's remote: four directions from the joystick or from the phone's tilt, repeated as
// bracket commands every 120 ms while a direction is held; four mode buttons, a horn and a stop
// button; and a threshold number that opens a slider panel, stores the value in
// "BrivelToolPimlo" and sends it when the panel closes.
//
// In tilt (accelerometer) mode the knob stops taking touches and each frame moves it by the
// latest reading; the timer then runs until the mode is switched off, and a knob near the centre
// sends the stop command. Three sends skip the connection test: that dead-zone stop, the stop on
// leaving tilt mode and the threshold.
//
// The screen ticks only while a finger is on the knob or tilt steers it, and the accelerometer
// runs only in tilt mode: the sensor's backend polls it many times a second.

#include <QPointer>

#include "display/ui/Cover.h"
#include "display/ui/Slider.h"
#include "screens/remote/RemoteScreen.h"

class Accelerometer;
class Button;
class MovieClip;
class Quad;
class RepeatTimer;
class TextField;

class PimloJoyStick final : public RemoteScreen {
    Q_OBJECT
public:
    static constexpr qint64 kRepeatMs = 120;
    static constexpr double kReleaseDelay = 0.12;
    static constexpr qreal kTiltStep = 30;
    static constexpr qreal kDeadZone = 40;  // design units
    static constexpr unsigned kThresholdStep = 50;

    PimloJoyStick();

    void onUpdate() override;
    void cheakAngleAndSend();
    void resetStickHandle();
    void btnHandle(Button* button);
    void accelerometerBtnHandle();
    void showSlider();
    void sliderChange();
    void clickBlack();
    void removeHandle() override;

    bool AccelerometerMode = false;
    double accelX = 0;
    double accelY = 0;
    int angle = 0;
    QString message;

    RepeatTimer* timer() const { return myTimer; }
    MovieClip* speedIndicator() const { return speedMc_; }
    Slider* slider() const { return slider_; }
    Node* sliderPanel() const { return panel_; }
    Quad* cover() const { return cover_; }
    QString thresholdText() const;

protected:
    void build() override;

private:
    void buildPanel();
    void updateTicking();

    RepeatTimer* myTimer = nullptr;
    Accelerometer* accelerometer_ = nullptr;
    MovieClip* speedMc_ = nullptr;
    Button* tiltBtn_ = nullptr;
    Button* thresholdBtn_ = nullptr;
    Cover* cover_ = nullptr;
    Node* panel_ = nullptr;
    TextField* panelLabel_ = nullptr;
    QPointer<Slider> slider_;
};
