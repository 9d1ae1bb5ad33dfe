#include "projects/CodingScreen.h"

void CodingScreen::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
}
