#include "projects/CodingScreen.h"

#include "menus/Menu.h"
#include "platform/ui/Button.h"
#include "shell/Globals.h"
#include "shell/TitleBar.h"

void CodingScreen::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
    auto* bar = new TitleBar(width, Globals::currentDevive, this);
    // The way back to the function menu, so the screen never traps the user.
    Button* back = Globals::getButton("UI", "BackButton");
    addChild(back);
    back->setXY(Globals::safeLeft + 8 * Globals::scale, (bar->barHeight() - back->height()) / 2);
    back->addEventListener(Button::TRIGGERED, [this](Event&) { dispatchEventWith(Menu::SHOW_FUN, true, "right"); });
}
