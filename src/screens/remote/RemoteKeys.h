#pragma once
// The driving keys of a remote: the arrow keys and W, A, S, D. Held, they push the joystick
// fully that way (JoyStick::keyHold); two held together give the diagonal on a model that
// steers in eight directions, while on a four-direction model the key pressed last wins. A
// remote without a joystick presses its direction buttons instead, once per key press.
// Keys with Ctrl, Alt or Meta held are left to others, and so are the keyboard's repeats.

#include <QList>
#include <QPointF>
#include <QPointer>
#include <functional>

#include "display/stage/KeyRouter.h"

class JoyStick;

class RemoteKeys {
public:
    // The way a key points (screen axes), or a null point for a key that does not drive.
    static QPointF directionOf(int key);

    // Drives `joystick()` (asked each time: screens make and drop it).
    RemoteKeys(std::function<JoyStick*()> joystick, bool diagonals);
    // Presses `pad(direction)` for each new key instead.
    explicit RemoteKeys(std::function<void(QPointF)> pad);

    bool key(const KeyPress& press);
    // Lets go of every held key (the keyboard went elsewhere).
    void releaseAll();
    bool holding() const { return !held_.isEmpty(); }

private:
    void apply();

    std::function<JoyStick*()> joystick_;
    std::function<void(QPointF)> pad_;
    bool diagonals_ = false;
    QList<int> held_;  // in the order pressed
};
