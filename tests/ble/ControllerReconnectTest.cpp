// Waiting for one module (reconnectTo) on a scripted central, and what the link remembers of
// the module it was linked to.
#include "LinkFixture.h"
#include "link/ble/RobotMemory.h"

// Drives reconnectTo, which scans for one given module and connects as soon as that module is
// reported, and checks what RobotMemory keeps about the last link. The wait shows in
// awaitedDevice: it is valid while the module is awaited and cleared when the connection starts,
// when another scan mode takes over, or when Bluetooth is off. A failed attempt puts the link back
// into waiting.
TEST_F(LinkTest, ReconnectWaitsForItsModuleAtAnyStrengthAndIgnoresOthers) {
    link->setup();
    link->reconnectTo(kHc);
    EXPECT_EQ(central->calls, QStringList({"startScan"}));
    EXPECT_FALSE(link->autoConnect);
    central->calls.clear();

    central->discover(kQx, -30);  // near and known, but not the one asked for
    // Automatic mode connects one second after a near report, so 1.5 seconds would also bring out
    // a delayed connection to the wrong module.
    stepSeconds(1.5);
    EXPECT_TRUE(central->calls.isEmpty()) << central->calls.join(", ").toStdString();
    EXPECT_TRUE(log->lists.isEmpty()) << "nothing is listed while waiting";

    // At -95 the automatic mode would refuse this module, as its limit is -45. A wait has no such
    // limit and no one-second delay.
    central->discover(kHc, -95);
    EXPECT_EQ(central->calls, QStringList({"stopScan", "connect HC-08"})) << "at once, however far";
    EXPECT_FALSE(link->awaitedDevice().isValid());
}

TEST_F(LinkTest, ReconnectGivesWayToTheAutomaticScanAndTheClosedOverlay) {
    const struct {
        const char* what;
        std::function<void(Controller*)> then;
    } cases[] = {
        {"automatic scan", [](Controller* l) { l->refreshScan(); }},
        {"scan stopped", [](Controller* l) { l->stopRefreshScan(); }},
        {"list shown", [](Controller* l) { l->cancelReconnect(); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        link->setup();
        link->reconnectTo(kHc);
        k.then(link);
        EXPECT_FALSE(link->awaitedDevice().isValid());
        central->calls.clear();
        // refreshScan turns autoConnect on. With it off again, a connect could only come from a
        // wait that was not given up.
        link->autoConnect = false;
        central->discover(kHc, -95);
        EXPECT_TRUE(central->calls.filter("connect").isEmpty());
    }
}

TEST_F(LinkTest, ReconnectWithBluetoothOffAsksToTurnItOn) {
    QStringList messages;
    QObject::connect(link, &Controller::message, [&](const QString& t, bool) { messages << t; });
    // The adapter is off before the request, so the user gets the message and no wait is left to
    // start by itself later.
    central->adapter = "off";
    link->reconnectTo(kHc);
    EXPECT_EQ(messages, QStringList({"Please turn on Bluetooth"}));
    EXPECT_FALSE(link->awaitedDevice().isValid());
}

TEST_F(LinkTest, ListRecordsCarryTheStrengthTheModuleWasHeardAt) {
    link->setup();
    link->scanForPeripherals();
    central->discover(kHc, -63);
    ASSERT_EQ(log->lists.size(), 1);
    EXPECT_EQ(log->lists[0].value("rssi").toInt(), -63);
}

TEST_F(LinkTest, TheLinkRemembersItsModuleAndWhetherTheLinkWasLost) {
    const struct {
        const char* what;
        bool byUser;
        bool offered;
    } cases[] = {{"the robot went away", false, true}, {"the user disconnected", true, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The memory is kept per model under this name, so the model must be set before the link
        // is made.
        Globals::currentDevive = "Pimlo";
        connectDevice(kHc);
        EXPECT_EQ(RobotMemory::lastModule("Pimlo"), kHc);
        EXPECT_TRUE(RobotMemory::reconnectOffer("Pimlo").isValid()) << "a link never seen to end counts as lost";
        // disable() has to come before the disconnect report: it is what tells a wanted end from a
        // lost link. Only the lost one is offered again, while lastModule survives both.
        if (k.byUser) link->disable();
        central->reportDisconnected(kHc);
        EXPECT_EQ(RobotMemory::reconnectOffer("Pimlo").isValid(), k.offered);
        EXPECT_EQ(RobotMemory::lastModule("Pimlo"), kHc);
        EXPECT_FALSE(RobotMemory::lastModule("Quillet").isValid()) << "per model";
    }
}

TEST_F(LinkTest, AFailedReconnectWaitsForTheModuleAgainWithoutAWord) {
    QStringList messages;
    QObject::connect(link, &Controller::message, [&](const QString& t, bool) { messages << t; });
    const struct {
        const char* what;
        bool olderCheck;  // a check of an earlier attempt goes off while the module is awaited
    } cases[] = {{"its own attempt fails", false}, {"an older check goes off", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        link->setup();
        // The attempt on the other module starts a connection check that is still running when the
        // wait for kHc begins. When it goes off, it must not end that wait.
        if (k.olderCheck) link->connect_peripheral(kQx);
        link->reconnectTo(kHc);
        if (!k.olderCheck) central->discover(kHc, -90);
        // Drops the startScan made by reconnectTo itself, so the one counted below is the new scan
        // after the failed check.
        central->calls.clear();
        // The check of an attempt falls due within this time. As no connection was reported, it
        // counts as failed.
        stepSeconds(2.1);  // nothing connected
        EXPECT_EQ(link->awaitedDevice(), kHc);
        EXPECT_EQ(central->calls.filter("startScan").size(), 1) << central->calls.join(", ").toStdString();
        EXPECT_TRUE(messages.isEmpty());
        // Ends the wait, which would otherwise reach into the next case.
        link->stopRefreshScan();
    }
}
