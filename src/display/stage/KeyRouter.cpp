/*
 * Copies a Qt key event into a KeyPress, so that handlers need no Qt event, and returns key()'s
 * answer.
 */
#include "display/stage/KeyRouter.h"

#include <QKeyEvent>

bool KeyRouter::keyEvent(QKeyEvent* event) {
    KeyPress press;
    press.key = event->key();
    press.modifiers = event->modifiers();
    press.release = event->type() == QEvent::KeyRelease;
    press.autoRepeat = event->isAutoRepeat();
    return key(press);
}
