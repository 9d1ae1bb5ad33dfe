#pragma once
// The Tarvik's remote: eight directions from the joystick at a speed that grows with the knob's
// travel, two mode buttons (avoid, tracking) and a stop button. Sending is paced by the
// joystick's drag tick alone: a knob held still sends nothing. Letting go sends the release
// command 0.12 s later.

#include "screens/remote/RemoteScreen.h"

class Button;
class MovieClip;

class TarvikJoyStick final : public RemoteScreen {
    Q_OBJECT
public:
    static constexpr double kReleaseDelay = 0.12;

    TarvikJoyStick();

    void cheakAngleAndSend();
    void resetStickHandle();
    void btnHandle(Button* button);

    MovieClip* speedIndicator() const { return speedMc_; }
    int angle = 0;
    QString message;

protected:
    void build() override;
    // Eight directions: two keys held make a diagonal.
    bool drivesDiagonally() const override { return true; }

private:
    MovieClip* speedMc_ = nullptr;
};
