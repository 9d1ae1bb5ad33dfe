// A classroom of Tarviks: the overlay offering back the robot that was lost, waiting for it,
// the device list with names, signal bars and the last one used, the function menu naming the
// robot with its "Find my robot" button, the nickname dialog, and the log tab naming the robot.
#include "screens/connection/BleConnecting.h"
#include "screens/connection/NicknameDialog.h"
#include "screens/menus/FunMenu.h"
#include "screens/world/WorldOverlay.h"
#include "screens/world/WorldPanel.h"
#include "display/PillButton.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/PopUpManager.h"
#include "link/ble/Controller.h"
#include "link/ble/RobotMemory.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"
#include "app/Root.h"
#include "base/Platform.h"
#include "tools/shots/ShotRunner.h"

namespace {
// Four more Tarviks around the room; the one that drove off is the far one with a nickname.
VirtualRobot* fillRoom(VirtualCentral* robots) {
    robots->robot(Globals::tarvik)->setRssi(-70);
    robots->addRobot(Globals::tarvik, QStringLiteral("HC-08 Tarvik"), QStringLiteral("D0:B5:C2:90:7B:12"), -52);
    robots->addRobot(Globals::tarvik, QStringLiteral("HC-08 Tarvik"), QStringLiteral("D0:B5:C2:90:7C:3E"), -61);
    VirtualRobot* lost =
        robots->addRobot(Globals::tarvik, QStringLiteral("HC-08 Tarvik"), QStringLiteral("D0:B5:C2:90:7D:A4"), -66);
    RobotMemory::setNickname(lost->device().identifier, QStringLiteral("Robbie"));
    RobotMemory::linked(Globals::tarvik, lost->device());
    RobotMemory::linkEnded(Globals::tarvik, lost->device(), true);
    return lost;
}

void shoot(ShotContext& c, const QString& suffix) {
    if (!c.start()) return;
    VirtualCentral* robots = AppDriver::virtualRobots();
    if (!robots) return;
    fillRoom(robots);
    Globals::currentDevive = Globals::tarvik;
    c.app().root()->showScene("FunMenu", "left");
    AppDriver::stepSeconds(0.8);
    Notify::getInstance().hideNotify();

    Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);
    AppDriver::stepSeconds(0.4);
    c.save("classroom-offer" + suffix);
    BleConnecting* o = c.app().root()->connectionOverlay();
    if (!o || !o->reconnectButton()) return;
    c.app().tap(o->listButton());
    AppDriver::stepSeconds(1.2);
    c.save("classroom-list" + suffix);
    c.app().tap(o->closeListButton());
    AppDriver::step(2);
    // The lost robot is far and not heard yet: the overlay waits for it.
    robots->robot(Globals::tarvik)->setPowered(false);
    for (VirtualRobot* r : robots->robots())
        if (r->device().identifier.endsWith(QLatin1String("7D:A4"))) r->setPowered(false);
    c.app().tap(o->reconnectButton());
    AppDriver::stepSeconds(0.4);
    c.save("classroom-reconnecting" + suffix);
    for (VirtualRobot* r : robots->robots()) r->setPowered(true);
    AppDriver::stepSeconds(3);
    AppDriver::flushDeletes();
    c.save("classroom-fun-connected" + suffix);

    auto* fun = qobject_cast<FunMenu*>(c.app().activeScene());
    if (!fun || !Globals::bleControl) return;
    NicknameDialog::open(Globals::bleControl->activeDevice());
    AppDriver::stepSeconds(0.3);
    c.save("classroom-nickname" + suffix);
    PopUpManager::removeAllPopUps(true);
    AppDriver::step(2);

    WorldOverlay* world = WorldOverlay::of(c.app().stage());
    if (!world || !world->openButton()) return;
    c.app().tap(world->openButton());
    AppDriver::stepSeconds(0.3);
    c.app().tap(fun->findButton());
    AppDriver::stepSeconds(1.5);
    c.app().tap(world->panel()->tabButton(WorldPanel::Tab::Log));
    c.save("classroom-log" + suffix);
}

RegisterShots classroom("classroom", [](ShotContext& c) { shoot(c, {}); }, true);
RegisterShots classroomDe("classroom-de", [](ShotContext& c) {
    Platform::setDeviceLocaleName(QStringLiteral("de_DE"));
    shoot(c, QStringLiteral("-de"));
    Platform::setDeviceLocaleName(QString());
});
}  // namespace
