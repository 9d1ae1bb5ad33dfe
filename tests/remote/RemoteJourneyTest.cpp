// The whole way a user takes to drive a Tarvik: device menu, the Tarvik card, the function
// menu, the remote card, the connect prompt and automatic connection to the virtual Tarvik,
// then the knob pushed up and let go; the same journey by touches on the shown window.
#include "AppTest.h"
#include "Pointers.h"
#include "screens/menus/CardCarousel.h"
#include "menus/CardTouches.h"
#include "screens/menus/FunMenu.h"
#include "screens/menus/Menu.h"
#include "display/stage/Image.h"
#include "display/ui/Button.h"
#include "screens/remote/JoyStick.h"
#include "screens/remote/RemoteControl.h"
#include "screens/remote/TarvikJoyStick.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "link/robots/VirtualRobot.h"

class RemoteJourneyTest : public AppTest, public testing::WithParamInterface<Pointer> {
protected:
    PointerRoute pointer_;
};

TEST_P(RemoteJourneyTest, FromTheHomeScreenToADrivingTarvik) {
    startApp(PointerRoute::pixelsFor(GetParam()), PointerRoute::dpiFor(GetParam()));
    pointer_.use(app(), GetParam());
    stepSeconds(0.3);
    auto* menu = qobject_cast<Menu*>(app().activeScene());
    ASSERT_NE(menu, nullptr);

    // The Tarvik card is the centred one: one tap opens its function menu.
    app().tap(visiblePointOf(menu->carousel()->cardAt(0)));
    stepSeconds(0.6);
    auto* fun = qobject_cast<FunMenu*>(app().activeScene());
    ASSERT_NE(fun, nullptr);
    EXPECT_EQ(Globals::currentDevive, Globals::tarvik);
    Notify& notify = Notify::getInstance();
    if (notify.isShown()) app().tap(notify.okButton());  // the Tarvik tip of the first visit

    // The remote-control card comes first; no robot yet, so the remote asks to connect.
    app().tap(visiblePointOf(fun->carousel()->cardAt(0)));
    stepSeconds(0.6);
    auto* remote = qobject_cast<RemoteControl*>(app().activeScene());
    ASSERT_NE(remote, nullptr);
    auto* screen = qobject_cast<TarvikJoyStick*>(remote->screen());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(notify.isShown());
    EXPECT_TRUE(notify.cancelShown());
    app().tap(notify.okButton());
    ASSERT_NE(app().root()->connectionOverlay(), nullptr);

    // The virtual Tarvik lies close to the phone: the overlay connects it by itself.
    VirtualRobot* robot = AppDriver::currentRobot();
    ASSERT_NE(robot, nullptr);
    for (int i = 0; i < 400 && !robot->subscribed(); ++i) AppDriver::step();
    ASSERT_TRUE(robot->subscribed());
    AppDriver::flushDeletes();
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
    EXPECT_TRUE(Globals::bleIsConnect);
    robot->clearLog();

    // Push the knob straight up, a little every 32 ms.
    const QPointF start = AppDriver::centreOf(screen->joyStick()->stick());
    app().press(start);
    for (int i = 1; i <= 12; ++i) {
        AppDriver::step(2);
        app().move(start + QPointF(0, -12.0 * i));
    }
    stepSeconds(0.3);
    const QStringList driving = robot->received();
    ASSERT_FALSE(driving.isEmpty());
    for (const QString& m : driving) EXPECT_TRUE(m.startsWith(R"({"N":2,"D1":3,)")) << m.toStdString();

    // Letting go: the release text arrives once, 0.12 s later.
    robot->clearLog();
    app().release(start + QPointF(0, -144));
    AppDriver::step(7);  // 112 ms: not yet
    EXPECT_TRUE(robot->received().isEmpty());
    stepSeconds(0.3);
    EXPECT_EQ(robot->received(), QStringList({R"({"N":2,"D1":5,"D2":0})"}));
}

INSTANTIATE_TEST_SUITE_P(Pointers, RemoteJourneyTest,
                         testing::Values(Pointer::Direct, Pointer::Touch, Pointer::SecondFinger), pointerName);
