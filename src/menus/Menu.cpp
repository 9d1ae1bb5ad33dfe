/*
 * Sets up the base scene, then the backdrop and a title bar.
 */
#include "menus/Menu.h"

#include "shell/TitleBar.h"

void Menu::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
    addChild(new TitleBar(width));
}
