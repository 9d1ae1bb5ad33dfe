/*
 * Builds the scene in init, where the title bar gets Globals::currentDevive.
 */
#include "menus/FunMenu.h"

#include "shell/Globals.h"
#include "shell/TitleBar.h"

void FunMenu::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
    addChild(new TitleBar(width, Globals::currentDevive));
}
