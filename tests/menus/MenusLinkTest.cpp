// From the home screen to a working link and back, with the real controller and a virtual
// robot: the path a user takes to connect.
#include <QRegularExpression>

#include "AppTest.h"
#include "CardTouches.h"
#include "screens/connection/BleConnecting.h"
#include "link/ble/Controller.h"
#include "screens/menus/CardCarousel.h"
#include "screens/menus/FunMenu.h"
#include "screens/menus/Menu.h"
#include "display/stage/MovieClip.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "text/Translator.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"

class MenusLinkTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        stepSeconds(0.3);
    }
    // Opens a model from the device menu as the user does: taps bring its card to the middle, one
    // more opens it.
    FunMenu* openModel(const QString& model) {
        auto* menu = qobject_cast<Menu*>(app().activeScene());
        if (!menu) return nullptr;
        const int index = int(Menu::models().indexOf(model));
        tapCardsUntilCentred(app(), menu->carousel(), index);
        app().tap(visiblePointOf(menu->carousel()->cardAt(index)));
        stepSeconds(0.6);
        return qobject_cast<FunMenu*>(app().activeScene());
    }
};

TEST_F(MenusLinkTest, ConnectFromTheFunctionMenuTalkToTheRobotAndDisconnect) {
    FunMenu* fun = openModel("Tarvik");
    ASSERT_NE(fun, nullptr);
    if (Notify::getInstance().isShown()) app().tap(Notify::getInstance().okButton());  // the Tarvik tip
    MovieClip* connect = fun->connectButton();
    ASSERT_EQ(connect->currentFrame(), 0);

    QStringList replies;
    QObject recorder;  // destroyed before the list it records into
    QObject::connect(Globals::bleControl, &Controller::replyReceived, &recorder, [&](const QString& t) { replies << t; });

    // The connect button opens the overlay, which connects the robot held close by itself.
    app().tap(connect);
    ASSERT_NE(app().root()->connectionOverlay(), nullptr);
    VirtualRobot* robot = AppDriver::currentRobot();
    ASSERT_NE(robot, nullptr);
    for (int i = 0; i < 400 && !robot->subscribed(); ++i) AppDriver::step();
    ASSERT_TRUE(robot->subscribed());
    AppDriver::flushDeletes();
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
    EXPECT_EQ(connect->currentFrame(), 1);
    EXPECT_FALSE(Globals::bleControl->autoConnect) << "the overlay stopped the search when it went";

    // A command object goes out and its reply comes back from the link.
    const QString command = R"({"H":7,"N":21,"D1":2})";
    Globals::bleControl->writeCharacteristic(command);
    stepSeconds(0.5);
    EXPECT_EQ(robot->received(), QStringList{command});
    ASSERT_EQ(replies.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^7_\d+$)").match(replies[0]).hasMatch()) << replies[0].toStdString();

    // Tapping the button again disconnects; it changes only when the link reports it.
    app().tap(connect);
    EXPECT_EQ(connect->currentFrame(), 1);
    for (int i = 0; i < 200 && Globals::bleIsConnect; ++i) AppDriver::step();
    EXPECT_FALSE(Globals::bleIsConnect);
    EXPECT_EQ(connect->currentFrame(), 0);
    EXPECT_FALSE(robot->connected());
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), Translator::map("Bluetooth disconnected"));
}

TEST_F(MenusLinkTest, WithBluetoothOffTheConnectButtonAsksToTurnItOn) {
    FunMenu* fun = openModel("Wendal");
    ASSERT_NE(fun, nullptr);
    AppDriver::virtualRobots()->setAdapterOn(false);
    app().tap(fun->connectButton());
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), Translator::map("Please turn on Bluetooth"));
    EXPECT_FALSE(Notify::getInstance().isWarning());
}
