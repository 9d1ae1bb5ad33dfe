// Scanning on QtBluetooth's BlueZ backend: which modules are connected by themselves, which only
// listed, and how many reports a change makes.
#include "BluezFixture.h"
#include "screens/connection/BleConnecting.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "app/Root.h"

namespace {
// Gives the frame-clock time stamped on the first journal entry equal to the text, or -1 when
// there is none. The stamp is taken when the mock fetches the entry, so it names the frame in
// which the call was seen.
qint64 timeOf(const MockBluez& mock, const QString& text) {
    for (const MockBluez::Entry& e : mock.journal())
        if (e.text == text) return e.at;
    return -1;
}
}  // namespace

TEST_F(BluezTest, ANearModuleIsConnectedOneSecondAfterItIsHeard) {
    mock.addModule("HC-08", kHcAddress, -40);
    makeLink();
    link->setup();
    link->refreshScan();
    // Taken before settling, which handles events without moving the frame clock, so the report of
    // the module falls at this same time.
    const qint64 heard = FrameClock::shared().now();
    mock.settle();
    EXPECT_EQ(mock.journalTexts(), QStringList({"StartDiscovery", "StopDiscovery"})) << "the scan stops at once";

    stepSeconds(2);
    const qint64 connectAt = timeOf(mock, "Connect " + kHcAddress);
    ASSERT_GE(connectAt, 0) << mock.journalTexts().join(", ").toStdString();
    EXPECT_GE(connectAt - heard, 1000);
    // One frame of slack: with 16 ms frames the first one at or past 1000 ms is the 63rd, at 1008
    // ms.
    EXPECT_LT(connectAt - heard, 1000 + 16);
    EXPECT_TRUE(Globals::bleIsConnect);
    EXPECT_TRUE(mock.isNotifying(kHcAddress));
    EXPECT_EQ(log->events, QStringList({"hideConnecting", "blueTConnected"}));
}

TEST_F(BluezTest, ModulesNotNearOrNotKnownAreOnlyListed) {
    const struct {
        const char* name;
        const char* address;
        int rssi;
    } modules[] = {
        {"HC-08", "20:00:00:00:00:11", -46},        // just too far
        {"QX27 far", "20:00:00:00:00:12", -90},
        {"HC-08 remembered", "20:00:00:00:00:13", 0},  // listed by BlueZ, not heard now
        {"Speaker", "20:00:00:00:00:14", -40},      // near, but no module of ours
    };
    for (const auto& m : modules) mock.addModule(m.name, m.address, m.rssi);
    makeLink();
    link->setup();
    link->refreshScan();
    // Well past the one second after which a near module is connected, so a missing Connect means
    // a refusal and not a delay.
    stepSeconds(2.5);
    EXPECT_EQ(mock.journalTexts(), QStringList{"StartDiscovery"}) << "nothing connected, the scan goes on";
    EXPECT_FALSE(Globals::bleIsConnect);
    EXPECT_TRUE(log->lists.isEmpty()) << "nothing is listed while connecting automatically";

    // The overlay's list: every named device, once, as the scan hears it again.
    link->bleList.clear();
    // With this off, reports go to the list instead of leading to a connection. The log had no
    // list records above, so those checked below come from the two rounds of changes that follow.
    link->autoConnect = false;
    for (const auto& m : modules) EXPECT_TRUE(mock.setRssi(m.address, -60)) << m.name;
    step();
    // A second, different strength makes each device heard again. Were repeats listed, there would
    // be eight names instead of four.
    for (const auto& m : modules) mock.setRssi(m.address, -61);
    step();
    QStringList listed;
    for (const QVariantMap& record : log->lists) listed << record.value("text").toString();
    EXPECT_EQ(listed, QStringList({"HC-08", "QX27 far", "HC-08 remembered", "Speaker"}));
}

TEST_F(BluezTest, ARememberedModuleIsConnectedOnlyOnceHeardNear) {
    mock.addModule("HC-08", kHcAddress, 0);
    makeLink();
    // The spy is attached before the scan starts, so the report for the device BlueZ already knows
    // is counted too.
    QSignalSpy reports(radio, &BleCentral::deviceDiscovered);
    link->setup();
    link->refreshScan();
    stepSeconds(1.5);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports[0][1].toInt(), 0) << "BlueZ lists it without a signal strength";
    EXPECT_EQ(mock.journalTexts(), QStringList{"StartDiscovery"});

    // Stronger than the -46 that counts as just too far in the test above, so this report is the
    // one that may connect.
    ASSERT_TRUE(mock.setRssi(kHcAddress, -42));
    stepSeconds(1.5);
    EXPECT_TRUE(mock.journalTexts().contains("Connect " + kHcAddress)) << mock.journalTexts().join(", ").toStdString();
    EXPECT_TRUE(Globals::bleIsConnect);
}

TEST_F(BluezTest, EachChangeOfADeviceIsOneReport) {
    mock.addModule("HC-08", kHcAddress, -70);
    makeLink();
    QSignalSpy reports(radio, &BleCentral::deviceDiscovered);
    link->setup();
    link->scanForPeripherals();
    mock.settle();
    EXPECT_EQ(reports.count(), 1) << "the device BlueZ lists when the scan starts";
    // QtBluetooth tells a new strength both as a discovery and as an update.
    for (int rssi : {-65, -60, -72}) {
        // Cleared for each strength, so the count covers a single change. The values differ from
        // one another and from the initial -70, and go both up and down.
        reports.clear();
        step();
        ASSERT_TRUE(mock.setRssi(kHcAddress, rssi));
        mock.settle();
        ASSERT_EQ(reports.count(), 1) << rssi;
        EXPECT_EQ(reports[0][1].toInt(), rssi);
    }
    // A device new to BlueZ is one report too.
    reports.clear();
    mock.addModule("QX27-B", kQxAddress, -50);
    mock.settle();
    EXPECT_EQ(reports.count(), 1);
    // Listed once, however often it is heard.
    step();
    mock.setRssi(kHcAddress, -61);
    step();
    mock.setRssi(kHcAddress, -62);
    step();
    // HC-08 has had six strengths by now (-70, -65, -60, -72, -61, -62) and QX27-B one, yet there
    // is one record for each device.
    EXPECT_EQ(log->lists.size(), 2);
}

TEST_F(BluezTest, TheOverlayListsTwoModulesAndConnectsThePickedOne) {
    mock.addModule("HC-08", kHcAddress, -70);
    mock.addModule("QX27-B", kQxAddress, -75, "QX27");
    startRadioApp();
    Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);
    BleConnecting* overlay = app().root()->connectionOverlay();
    ASSERT_NE(overlay, nullptr);
    step();
    app().tap(overlay->listButton());
    step();
    for (int rssi : {-71, -72}) {
        mock.setRssi(kHcAddress, rssi);
        // Five below HC-08 in both rounds (-76, then -77), which fixes the order of the rows. Both
        // modules stay too weak to be connected without a tap.
        mock.setRssi(kQxAddress, rssi - 5);
        step();
    }
    List* list = overlay->deviceList();
    ASSERT_EQ(list->count(), 2);
    // Each is named with the last digits of its address, the stronger first.
    EXPECT_EQ(list->itemText(0), "HC-08 0001");
    EXPECT_EQ(list->itemText(1), "QX27-B 0002");

    app().tap(list->itemNode(1));
    stepSeconds(0.5);
    EXPECT_TRUE(Globals::bleIsConnect);
    // Deferred deletions have to run before the overlay is looked up, as a closed one may still be
    // waiting for its own.
    AppDriver::flushDeletes();
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
    EXPECT_TRUE(mock.isNotifying(kQxAddress));
    EXPECT_FALSE(mock.isConnected(kHcAddress));
}
