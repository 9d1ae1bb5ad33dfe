/*
 * Gives Root one factory per scene kind: no screen is built here, each call of a factory makes a
 * new one, so a kind must be registered before showScene() asks for it.
 */
#include "app/Scenes.h"

#include "app/Root.h"
#include "screens/coding/CodingScreen.h"
#include "screens/diy/DiyControl.h"
#include "screens/menus/FunMenu.h"
#include "screens/menus/Menu.h"
#include "screens/remote/RemoteControl.h"

void Scenes::registerAll() {
    Root::registerScene("Menu", [] { return new Menu; });
    Root::registerScene("FunMenu", [] { return new FunMenu; });
    Root::registerScene("RemoteControl", [] { return new RemoteControl; });
    Root::registerScene("DiyControl", [] { return new DiyControl; });
    Root::registerScene("CodingScreen", [] { return new CodingScreen; });
}
