// Module types, service layouts, the distance rule of automatic connection and list mode.
#include "LinkFixture.h"

// Checks how a module is recognised by name, which characteristics belong to its type, and how the
// two kinds of scan treat a discovered device. Automatic mode (refreshScan) stops scanning at the
// first near known module and connects a second later, announcing nothing. List mode
// (scanForPeripherals) announces named devices at any strength and never connects. Both need
// setup() first.
TEST(ControllerNames, ModuleTypeComesFromTheName) {
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"QX27", "QX27"}, {"HC-08", "HC"}, {"QX27-HC", "QX27"}, {"myHCmodule", "HC"},
        {"hc-08", "Unrecord"}, {"Speaker", "Unrecord"}, {"", "Unrecord"},
    };
    // The type is found anywhere in the name and by exact case: "myHCmodule" is HC, "hc-08" is
    // not. With both in the name, as in "QX27-HC", QX27 wins.
    for (const auto& c : cases) EXPECT_EQ(Controller::cheakName(c.name), c.type) << c.name;
}

TEST(ControllerNames, ServiceLayoutByModuleAndPlatform) {
    const QString long1 = "0000ffe1-0000-1000-8000-00805f9b34fb", long2 = "0000ffe2-0000-1000-8000-00805f9b34fb";
    using S = Controller::ServiceDescription;
    // The second value is the characteristic written to: ffe2 for QX27, ffe1 for the others. The
    // flag changes only the spelling, from long to short UUIDs.
    EXPECT_EQ(Controller::serviceFor("QX27", false), (S{"ffe0", long2, long1}));
    EXPECT_EQ(Controller::serviceFor("HC", false), (S{"ffe0", long1, long1}));
    EXPECT_EQ(Controller::serviceFor("Unrecord", false), (S{"ffe0", long1, long1}));
    EXPECT_EQ(Controller::serviceFor("QX27", true), (S{"ffe0", "ffe2", "ffe1"}));
    EXPECT_EQ(Controller::serviceFor("HC", true), (S{"ffe0", "ffe1", "ffe1"}));
}

TEST_F(LinkTest, AutomaticModeConnectsOnlyToANearKnownModuleOneSecondLater) {
    const struct {
        BleDevice device;
        int rssi;
        bool connects;
    } cases[] = {
        {kHc, -45, true},   {kHc, -46, false},  {kQx, -30, true},
        {kOther, -30, false}, {kHc, -80, false}, {{"AA:09", ""}, -40, false},
        // No strength known (a device the platform remembers, not heard now) is not near.
        {kHc, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 at %2").arg(c.device.name).arg(c.rssi).toStdString());
        central->calls.clear();
        link->setup();
        link->refreshScan();
        ASSERT_TRUE(link->autoConnect);
        central->discover(c.device, c.rssi);
        // The scan ends with the near report itself, but the connect is held back: none after 0.9
        // s, one by 1.1 s.
        EXPECT_EQ(!central->scanning, c.connects);
        stepSeconds(0.9);
        EXPECT_TRUE(central->callsStartingWith("connect").isEmpty());
        stepSeconds(0.2);
        EXPECT_EQ(central->callsStartingWith("connect").size(), c.connects ? 1 : 0);
        EXPECT_TRUE(log->lists.isEmpty()) << "nothing is announced in automatic mode";
        link->stopRefreshScan();
        stepSeconds(2.5);  // let the connection check of the attempt pass
    }
}

TEST_F(LinkTest, DistanceFollowsTheSignalStrength) {
    // The values agree with 10^((-59 - rssi) / 20): -79 gives 10^1 = 10. At -45 it is 10^-0.7,
    // about 0.1995, and at -46 about 0.224, so a limit of 0.2 falls between these two strengths.
    EXPECT_NEAR(Controller::distanceFor(-59), 1.0, 1e-12);
    EXPECT_NEAR(Controller::distanceFor(-79), 10.0, 1e-12);
    EXPECT_LE(Controller::distanceFor(-45), 0.2);
    EXPECT_GT(Controller::distanceFor(-46), 0.2);
}

TEST_F(LinkTest, ListModeAnnouncesEachNamedDeviceOnceUntilTheListIsEmptied) {
    link->setup();
    link->scanForPeripherals();
    // Nine reports make two entries: repeats are dropped by their id in bleList, and the device
    // without a name is left out however near.
    for (int i = 0; i < 3; ++i) {
        central->discover(kHc, -90);
        central->discover(kOther, -30);
        central->discover({"AA:09", ""}, -30);
    }
    ASSERT_EQ(log->lists.size(), 2);
    EXPECT_EQ(log->lists[0].value("text").toString(), "HC-08");
    EXPECT_EQ(log->lists[0].value("uuid").toString(), "AA:01");
    EXPECT_EQ(log->lists[0].value("peripheral").value<BleDevice>(), kHc);
    EXPECT_EQ(log->lists[1].value("text").toString(), "Speaker");
    EXPECT_EQ(link->bleList, QStringList({"AA:01", "AA:03"}));
    EXPECT_TRUE(central->callsStartingWith("connect").isEmpty());

    // bleList is the memory of what was announced, so emptying it makes the same module news
    // again.
    link->bleList.clear();
    central->discover(kHc, -90);
    EXPECT_EQ(log->lists.size(), 3);
}

TEST_F(LinkTest, ScanningNeedsSetUpAndStoppingClearsAutomaticMode) {
    // Before setup() the request is dropped rather than remembered, and autoConnect stays off too.
    link->refreshScan();
    EXPECT_FALSE(central->scanning) << "not set up yet";
    EXPECT_FALSE(link->autoConnect);
    link->setup();
    link->refreshScan();
    EXPECT_TRUE(central->scanning);
    link->stopRefreshScan();
    EXPECT_FALSE(central->scanning);
    EXPECT_FALSE(link->autoConnect);
}

TEST_F(LinkTest, RepeatedNearReportsMakeOneAttempt) {
    link->setup();
    link->refreshScan();
    central->discover(kHc, -40);
    // These reports arrive while the first connect is still waiting out its second. They must
    // neither restart that delay nor add an attempt for the other module.
    central->discover(kHc, -41);
    central->discover(kQx, -40);
    stepSeconds(1.1);
    EXPECT_EQ(central->callsStartingWith("stopScan").size(), 1);
    EXPECT_EQ(central->callsStartingWith("connect"), QStringList{"connect HC-08"});
    central->calls.clear();
    // The attempt began one second after the first report, so its check falls within these two
    // seconds. It releases the service and scans again; a second attempt would double both counts.
    stepSeconds(2);
    EXPECT_EQ(central->callsStartingWith("releaseService").size(), 1) << "one connection check";
    EXPECT_EQ(central->callsStartingWith("startScan").size(), 1);
    link->stopRefreshScan();
}
