#pragma once
// The Wendal (balance car) remote: eight directions from the joystick, repeated as one- or
// two-letter texts every 300 ms while the knob is held, "s" at once on release; nine buttons of
// one character each, two of which move a ten-step light level shown on the screen. It ticks
// only while a finger is on the knob.

#include "screens/remote/RemoteScreen.h"

class Button;
class MovieClip;
class RepeatTimer;

class BanlanceJoyStick final : public RemoteScreen {
    Q_OBJECT
public:
    static constexpr qint64 kRepeatMs = 300;

    BanlanceJoyStick();

    void onUpdate() override;
    void cheakAngleAndSend();
    void resetStickHandle();
    void btnHandle(Button* button);
    void removeHandle() override;

    int lightMode = 0;
    int angle = 0;
    QString message;

    RepeatTimer* timer() const { return myTimer; }
    MovieClip* speedIndicator() const { return speedMc_; }
    MovieClip* lightIndicator() const { return lightMc_; }

protected:
    void build() override;
    // Eight directions: two keys held make a diagonal.
    bool drivesDiagonally() const override { return true; }

private:
    RepeatTimer* myTimer = nullptr;
    MovieClip* speedMc_ = nullptr;
    MovieClip* lightMc_ = nullptr;
};
