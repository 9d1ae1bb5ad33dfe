/*
 * Sets up the scene at the given size, then makes its backdrop.
 */
#include "remote/RemoteControl.h"

void RemoteControl::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
}
