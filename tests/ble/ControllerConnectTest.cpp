// Connection, its set-up, the check two seconds later, the refused request, a second device,
// disconnection and the adapter turning off.
#include "LinkFixture.h"

// The controller runs against a scripted central that records each request as text in `calls` and
// reports only what the test tells it to, while `log` collects the bus events. Clearing one of
// them marks the point from which the next comparison counts.
TEST_F(LinkTest, ConnectionAnnouncesItselfThenDiscoversAndSubscribes) {
    link->setup();
    link->connect_peripheral(kQx);
    EXPECT_EQ(central->calls.last(), "connect QX27-A");
    // The request alone does not count as a connection; the flag follows the central's report.
    EXPECT_FALSE(Globals::bleIsConnect);
    central->calls.clear();

    central->reportConnected(kQx);
    EXPECT_TRUE(Globals::bleIsConnect);
    EXPECT_EQ(log->events, QStringList({"hideConnecting", "blueTConnected"}));
    EXPECT_EQ(link->activeDevice(), kQx);
    EXPECT_EQ(central->calls, QStringList{"discoverServices QX27-A"});

    const QString ffe1 = "0000ffe1-0000-1000-8000-00805f9b34fb", ffe2 = "0000ffe2-0000-1000-8000-00805f9b34fb";
    // A report about another device must trigger no request, so the count stays at the one
    // discoverServices call.
    central->reportServices(kOther, {"ffe0"});
    EXPECT_EQ(central->calls.size(), 1) << "reports of other devices are not ours";
    // Of the two services reported, only ffe0 is followed up. Both characteristics are asked for,
    // but just ffe1 is subscribed to. The order of the names in the text is part of the
    // comparison.
    central->reportServices(kQx, {"1800", "ffe0"});
    EXPECT_EQ(central->calls.last(), "discoverCharacteristics QX27-A ffe0 " + ffe2 + "," + ffe1);
    central->reportCharacteristics(kQx, "ffe0", {ffe1, ffe2});
    EXPECT_EQ(central->calls.last(), "subscribe QX27-A " + ffe1);

    // Nothing happens at the check: a device is connected.
    central->calls.clear();
    // The wait goes past the two-second check, so a check that wrongly fired would leave calls
    // behind.
    stepSeconds(2.2);
    EXPECT_TRUE(central->calls.isEmpty());
}

TEST_F(LinkTest, NothingConnectedAfterTwoSecondsStartsOver) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic" : "list");
        central->calls.clear();
        link->setup();
        link->autoConnect = automatic;
        link->connect_peripheral(kHc);
        // The two waits enclose the moment of the check: at 1.9 seconds only the request has been
        // made, at 2.1 seconds the attempt has been given up.
        stepSeconds(1.9);
        EXPECT_EQ(central->calls, QStringList{"connect HC-08"});
        stepSeconds(0.2);
        QStringList expected{"connect HC-08", "disconnect HC-08", "releaseService"};
        // The clean-up is the same in both modes, but only automatic mode goes back to scanning.
        if (automatic) expected << "startScan";
        EXPECT_EQ(central->calls, expected);
        EXPECT_TRUE(link->isSetup);
        link->stopRefreshScan();
    }
}

TEST_F(LinkTest, ARefusedRequestIsAskedOnceMoreWithoutACheck) {
    link->setup();
    // Both the first request and its repetition are refused, which shows that the controller stops
    // after the second instead of asking on.
    central->connectAnswers = {false, false};
    link->connect_peripheral(kHc);
    EXPECT_EQ(central->calls, QStringList({"connect HC-08", "releaseService", "connect HC-08"}));
    EXPECT_TRUE(link->isSetup);
    // Three seconds is longer than the usual check takes, so the unchanged count shows that no
    // check was left pending.
    stepSeconds(3);
    EXPECT_EQ(central->calls.size(), 3);
}

TEST_F(LinkTest, ASecondDeviceIsIgnored) {
    // The helper must leave `calls` empty, as the comparison below expects the whole list to hold
    // a single entry.
    connectDevice(kHc);
    log->clearEvents();
    central->connected << kQx;
    central->reportConnected(kQx);
    // The second device is only unsubscribed from: no disconnect is requested, and no event tells
    // the app about it.
    EXPECT_EQ(central->calls, QStringList{"unsubscribe QX27-A 0000ffe1-0000-1000-8000-00805f9b34fb"});
    EXPECT_EQ(link->activeDevice(), kHc);
    EXPECT_TRUE(log->events.isEmpty());

    // Its leaving does not end the link that is up.
    central->reportDisconnected(kQx);
    EXPECT_EQ(link->activeDevice(), kHc);
    EXPECT_TRUE(Globals::bleIsConnect);
    EXPECT_TRUE(log->events.isEmpty());
}

TEST_F(LinkTest, BluetoothOffWhileConnectedClearsTheFlagWithoutADisconnect) {
    connectDevice(kHc);
    log->clearEvents();
    central->reportCentralState("off");
    // The flag falls with the adapter, but BleDisconnect is sent only when the device itself is
    // reported gone, so listeners get the two events in that order.
    EXPECT_FALSE(Globals::bleIsConnect);
    EXPECT_EQ(log->events, QStringList{"centralState:off"});
    central->reportDisconnected(kHc);
    EXPECT_EQ(log->events, QStringList({"centralState:off", "BleDisconnect"}));
    EXPECT_FALSE(link->activeDevice().isValid());
    // The adapter coming back does not restore the link; a new connection is needed.
    central->reportCentralState("on");
    EXPECT_EQ(log->events.last(), "centralState:on");
    EXPECT_FALSE(Globals::bleIsConnect);
}

TEST_F(LinkTest, DisableUnsubscribesAndDisconnectsTheActiveDevice) {
    // Without an active device there is nothing to release, so the call must make no request.
    link->disable();
    EXPECT_TRUE(central->calls.isEmpty());
    connectDevice(kHc);
    link->disable();
    EXPECT_EQ(central->calls,
              QStringList({"unsubscribe HC-08 0000ffe1-0000-1000-8000-00805f9b34fb", "disconnect HC-08"}));
    central->reportDisconnected(kHc);
    EXPECT_FALSE(Globals::bleIsConnect);
    EXPECT_EQ(log->events.last(), "BleDisconnect");
}

TEST_F(LinkTest, DisposeReleasesTheServiceAndStopsListening) {
    link->setup();
    link->dispose();
    EXPECT_FALSE(link->isSetup);
    EXPECT_EQ(central->calls, QStringList{"releaseService"});
    // Scanning and discovery are tried after dispose() to show that a device the radio finds no
    // longer reaches the list. The connection report below must likewise leave the flag untouched.
    link->scanForPeripherals();
    central->discover(kHc, -90);
    EXPECT_TRUE(log->lists.isEmpty()) << "no central-role listener after dispose";
    central->reportConnected(kHc);
    EXPECT_FALSE(Globals::bleIsConnect);
}
