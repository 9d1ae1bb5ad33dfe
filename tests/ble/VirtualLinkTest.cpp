// The controller against the virtual robots: automatic scan, connection, a command and its
// reply, disconnection.
#include "LinkFixture.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"

// Each test gets a controller built on its own VirtualCentral, plus a log attached to that
// controller. The tests drive the link through the controller, use the robots pointer to see what
// the far side received, and read the log for the events in between.
class VirtualLinkTest : public CleanStateTest {
protected:
    void SetUp() override {
        CleanStateTest::SetUp();
        robots = new VirtualCentral;
        Globals::bleControl = link = new Controller(robots);
        // The log is built on the controller, so it comes last here and goes first in TearDown,
        // before the base class cleans up.
        log = std::make_unique<EventLog>(link);
    }
    void TearDown() override {
        log.reset();
        CleanStateTest::TearDown();
    }
    VirtualCentral* robots = nullptr;
    Controller* link = nullptr;
    std::unique_ptr<EventLog> log;
};

TEST_F(VirtualLinkTest, AutomaticScanConnectsTheChosenModelAndItAnswers) {
    const struct {
        const char* model;
        QString command;
        QString replyPattern;
    } cases[] = {
        {"Tarvik", R"({"H":7,"N":21,"D1":2})", R"(^7_\d+$)"},
        {"Quillet", R"({"H":9,"N":23})", "^9_false$"},
        {"Pimlo", "{OA[?]}", "^(true|false)$"},
    };
    // All rounds share one controller and one log, so each round has to end disconnected and with
    // its events cleared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        Globals::currentDevive = c.model;
        VirtualRobot* robot = robots->robot(c.model);
        link->setup();
        link->refreshScan();
        // The loop stops at the first step that finds the robot subscribed; 400 steps is only the
        // limit, and the ASSERT below catches running out.
        for (int i = 0; i < 400 && !robot->subscribed(); ++i) step();
        ASSERT_TRUE(robot->subscribed());
        EXPECT_TRUE(Globals::bleIsConnect);
        EXPECT_EQ(link->activeDevice(), robot->device());
        // Only the first two events are compared, so later ones may follow freely.
        EXPECT_EQ(log->events.mid(0, 2), QStringList({"hideConnecting", "blueTConnected"}));
        link->stopRefreshScan();  // as the connection overlay does when it closes

        link->writeCharacteristic(c.command);
        stepSeconds(0.5);
        EXPECT_EQ(robot->received(), QStringList{c.command});
        // This must be an ASSERT, because the next line reads element 0.
        ASSERT_EQ(log->received().size(), 1);
        EXPECT_TRUE(QRegularExpression(c.replyPattern).match(log->received()[0]).hasMatch()) << log->received()[0].toStdString();

        link->disable();
        stepSeconds(2.5);  // past the connection check of this attempt
        EXPECT_FALSE(Globals::bleIsConnect);
        EXPECT_EQ(log->events.last(), "BleDisconnect");
        EXPECT_FALSE(robot->connected());
        // Without this, the next round's check of the first two events would still see this
        // round's.
        log->clearEvents();
        robot->clearLog();
    }
}

TEST_F(VirtualLinkTest, ATextGivenAsTheLinkComesUpReachesTheRobot) {
    Globals::currentDevive = "Wendal";
    // The listener is in place before the scan starts, so the write happens inside the
    // blueTConnected dispatch itself, the earliest moment a listener can send.
    Globals::dispatcher.addEventListener("blueTConnected", [this](Event&) { link->writeCharacteristic("fi"); });
    link->setup();
    link->refreshScan();
    stepSeconds(2);
    ASSERT_TRUE(Globals::bleIsConnect);
    EXPECT_EQ(robots->robot("Wendal")->received(), QStringList{"fi"});
}

TEST_F(VirtualLinkTest, AdapterOffDropsTheLink) {
    Globals::currentDevive = "Gosmer";
    link->setup();
    link->refreshScan();
    stepSeconds(2);
    ASSERT_TRUE(Globals::bleIsConnect);
    // No step follows: the flag, the events and the reported state must all have changed by the
    // time this call returns.
    robots->robot("Gosmer")->setAdapterOn(false);
    EXPECT_FALSE(Globals::bleIsConnect);
    EXPECT_EQ(log->events.mid(log->events.size() - 2), QStringList({"centralState:off", "BleDisconnect"}));
    EXPECT_EQ(link->getPhoneBleState(), "off");
}

TEST_F(VirtualLinkTest, ListModeShowsAllFiveModules) {
    link->setup();
    link->scanForPeripherals();
    stepSeconds(1);
    QStringList names;
    // Names are kept in list order with repeats, so a robot listed twice or out of turn fails the
    // comparison.
    for (const QVariantMap& r : log->lists) names << r.value("text").toString();
    EXPECT_EQ(names, QStringList({"HC-08 Tarvik", "HC-02 Wendal", "HC-08 Pimlo", "HC-42 Gosmer", "QX27 Quillet"}));
}

// The whole app, as the other suites drive it: its link talks to the virtual robots.
class AppLinkTest : public AppTest {};

TEST_F(AppLinkTest, TheDriverConnectsTheCurrentModelsRobotThroughTheAutomaticPath) {
    startApp();
    ASSERT_NE(AppDriver::virtualRobots(), nullptr);
    Globals::currentDevive = "Wendal";
    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    EXPECT_EQ(Globals::bleControl->activeDevice().name, "HC-02 Wendal");
    Globals::bleControl->writeCharacteristic("fi");
    step(3);
    EXPECT_EQ(AppDriver::currentRobot()->received(), QStringList{"fi"});
    EXPECT_GT(AppDriver::currentRobot()->state().leftSpeed(), AppDriver::currentRobot()->state().rightSpeed());
}
