// What goes wrong on a real link, played by the mock BlueZ: the module leaving mid-text, the
// adapter turning off and on, host mode changes that are no power change, a failed connection,
// and the daemon itself going away.
#include "BluezFixture.h"
#include "display/Notify.h"

class BluezFaultTest : public BluezTest {
protected:
    // The message box shows `text` with the warning look; it is closed again.
    void expectMessage(const char* text) {
        ASSERT_TRUE(Notify::getInstance().isShown()) << text;
        EXPECT_EQ(Notify::getInstance().messageText(), text);
        EXPECT_TRUE(Notify::getInstance().isWarning());
        Notify::getInstance().hideNotify();
        step(40);
    }
    bool messageShown() const { return Notify::canShow() && Notify::getInstance().isShown(); }
};

TEST_F(BluezFaultTest, AModuleLeavingMidTextDropsTheRestAndTellsTheUser) {
    mock.addModule("HC-08", kHcAddress, -40);
    startRadioApp();
    ASSERT_TRUE(connectAutomatically(kHcAddress));
    link->writeCharacteristic(QString(64, 'x'));  // four chunks
    step(2);
    ASSERT_EQ(mock.writes().size(), 1);
    mock.dropLink(kHcAddress);
    mock.settle();
    EXPECT_EQ(log->events, QStringList{"BleDisconnect"});
    EXPECT_FALSE(Globals::bleIsConnect);
    expectMessage("Bluetooth disconnected");
    stepSeconds(0.5);
    EXPECT_EQ(mock.writes().size(), 1) << "the rest of the text is dropped";
    EXPECT_EQ(link->pendingChunks(), 0);
    link->writeCharacteristic("{\"N\":5}");
    stepSeconds(0.2);
    EXPECT_EQ(mock.writes().size(), 1) << "texts without a link go nowhere";

    // Scanning again, with the module still held close: connected again, and texts go through.
    link->refreshScan();
    stepSeconds(1.5);
    ASSERT_TRUE(Globals::bleIsConnect);
    link->writeCharacteristic("{\"N\":5}");
    stepSeconds(0.2);
    EXPECT_EQ(QString::fromUtf8(mock.received(kHcAddress)), QString(16, 'x') + "{\"N\":5}");
}

TEST_F(BluezFaultTest, OnlyTurningTheAdapterOffOrOnIsACentralStateChange) {
    makeLink();
    link->setup();
    const struct {
        const char* change;
        std::function<void(MockBluez&)> apply;
        QStringList events;
    } steps[] = {
        {"discoverable", [](MockBluez& m) { m.setDiscoverable(true); }, {}},
        {"not discoverable", [](MockBluez& m) { m.setDiscoverable(false); }, {}},
        {"off", [](MockBluez& m) { m.setPowered(false); }, {"centralState:off"}},
        {"off again", [](MockBluez& m) { m.setPowered(false); }, {}},
        {"on", [](MockBluez& m) { m.setPowered(true); }, {"centralState:on"}},
        {"discoverable while on", [](MockBluez& m) { m.setDiscoverable(true); }, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.change);
        log->clearEvents();
        s.apply(mock);
        mock.settle();
        EXPECT_EQ(log->events, s.events);
    }
    EXPECT_EQ(link->getPhoneBleState(), "on");
}

TEST_F(BluezFaultTest, TheAdapterTurnedOffAndOnEndsTheScanAndTheLinkAndScansAnew) {
    mock.addModule("HC-08", kHcAddress, -70);
    makeLink();
    link->setup();
    link->refreshScan();
    stepSeconds(0.5);
    mock.setPowered(false);
    mock.settle();
    EXPECT_EQ(log->events, QStringList{"centralState:off"});
    EXPECT_EQ(link->getPhoneBleState(), "off");
    mock.setPowered(true);
    mock.settle();
    EXPECT_EQ(log->events.last(), "centralState:on");

    // Asked again once Bluetooth is back (the overlay does so), the scan starts anew and hears
    // the module brought close.
    mock.forgetRecords();
    link->refreshScan();
    mock.settle();
    EXPECT_EQ(mock.journalTexts(), QStringList{"StartDiscovery"});
    ASSERT_TRUE(mock.setRssi(kHcAddress, -40)) << "the adapter discovers again";
    stepSeconds(1.5);
    ASSERT_TRUE(Globals::bleIsConnect);
    ASSERT_TRUE(mock.isNotifying(kHcAddress));

    // Off while connected: BlueZ drops the link with the adapter.
    log->clearEvents();
    mock.setPowered(false);
    mock.settle();
    EXPECT_FALSE(Globals::bleIsConnect);
    EXPECT_TRUE(log->events.contains("centralState:off"));
    EXPECT_TRUE(log->events.contains("BleDisconnect"));
    link->writeCharacteristic("{\"N\":5}");
    stepSeconds(0.2);
    EXPECT_TRUE(mock.writes().isEmpty());
}

TEST_F(BluezFaultTest, AFailedConnectionIsRetriedSilentlyInAutomaticModeAndExplainedInListMode) {
    mock.addModule("HC-08", kHcAddress, -40);
    mock.setConnectFails(kHcAddress, true);
    startRadioApp();

    // From the list: both messages, the second at the check two seconds on.
    hearModules();
    link->connect_peripheral({kHcAddress, "HC-08"});
    mock.settle();
    EXPECT_FALSE(Globals::bleIsConnect);
    EXPECT_FALSE(link->activeDevice().isValid());
    expectMessage("Bluetooth connection failed!");
    stepSeconds(2);
    expectMessage("Connection failed, please refresh the list and reconnect!");
    EXPECT_EQ(mock.journalTexts(), QStringList({"Connect " + kHcAddress}));

    // Automatically: the failure is told, the check scans again without a word, and once the
    // module lets the connection through it is connected.
    mock.forgetRecords();
    link->refreshScan();
    stepSeconds(1.1);
    EXPECT_EQ(mock.journalTexts(), QStringList({"StartDiscovery", "StopDiscovery", "Connect " + kHcAddress}));
    expectMessage("Bluetooth connection failed!");
    mock.setConnectFails(kHcAddress, false);
    stepSeconds(3);
    EXPECT_FALSE(messageShown());
    EXPECT_EQ(mock.journalTexts().mid(3), QStringList({"StartDiscovery", "StopDiscovery", "Connect " + kHcAddress,
                                                       "StartNotify " + kHcAddress + " ffe1"}));
    EXPECT_TRUE(Globals::bleIsConnect);
    EXPECT_TRUE(mock.isNotifying(kHcAddress));
}

TEST_F(BluezFaultTest, TheBluetoothServiceGoingAwayEndsTheLinkAndItsReturnAllowsANewOne) {
    mock.addModule("HC-08", kHcAddress, -40);
    startRadioApp();
    ASSERT_TRUE(connectAutomatically(kHcAddress));
    link->writeCharacteristic(QString(64, 'x'));
    step(2);
    ASSERT_EQ(mock.writes().size(), 1);
    const QList<MockBluez::Write> before = mock.writes();

    // bluetoothd stops (a crash, an update): no word from it, its name is just gone.
    mock.stop();
    ASSERT_TRUE(mock.waitFor([&] { return !Globals::bleIsConnect; }));
    EXPECT_EQ(log->events, QStringList({"BleDisconnect", "centralState:off"}));
    EXPECT_EQ(link->getPhoneBleState(), "off");
    expectMessage("Bluetooth disconnected");
    link->writeCharacteristic("{\"N\":5}");
    stepSeconds(0.5);
    EXPECT_EQ(link->pendingChunks(), 0);

    // Back with its adapter: Bluetooth is on again and the module can be connected anew.
    QString error;
    ASSERT_TRUE(mock.start(&error)) << error.toStdString();
    mock.addModule("HC-08", kHcAddress, -40);
    ASSERT_TRUE(mock.waitFor([&] { return link->getPhoneBleState() == "on" && log->events.size() > 2; }));
    EXPECT_EQ(log->events.last(), "centralState:on");
    link->refreshScan();
    stepSeconds(1.5);
    EXPECT_TRUE(Globals::bleIsConnect);
    EXPECT_TRUE(mock.isNotifying(kHcAddress));
    link->writeCharacteristic("{\"N\":5}");
    stepSeconds(0.2);
    EXPECT_EQ(QString::fromUtf8(mock.received(kHcAddress)), "{\"N\":5}");
}
