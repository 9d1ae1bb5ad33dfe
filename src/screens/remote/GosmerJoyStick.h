#pragma once
// The Gosmer's remote, without a joystick: five direction buttons and six action buttons send
// one character each, once per press; a servo panel picks one of four servos and nudges its
// angle up or down. Nothing repeats and no timer runs.

#include "display/ui/Cover.h"
#include "screens/remote/RemoteScreen.h"

class Button;
class Quad;

class GosmerJoyStick final : public RemoteScreen {
    Q_OBJECT
public:
    GosmerJoyStick();

    void btnHandle(Button* button);
    void showAngleAdjust();
    void clickServos(unsigned servo);
    void addAngleHandle();
    void subAngleHandle();
    void clickBlack();
    void removeHandle() override;

    unsigned servoIndex = 1;
    QString message;

    Node* servoPanel() const { return panel_; }
    Quad* cover() const { return cover_; }

protected:
    void build() override;
    // No joystick: the driving keys press the direction pad.
    std::unique_ptr<RemoteKeys> makeKeys() override;

private:
    void buildPanel();
    void placeAngleButtons();

    Cover* cover_ = nullptr;
    Node* panel_ = nullptr;
    QList<Button*> servoBtns_;
    Button* addBtn_ = nullptr;
    Button* subBtn_ = nullptr;
};
