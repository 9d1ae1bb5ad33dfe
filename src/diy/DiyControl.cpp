/*
 * Sets up the base scene first, then makes the backdrop.
 */
#include "diy/DiyControl.h"

void DiyControl::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
}
