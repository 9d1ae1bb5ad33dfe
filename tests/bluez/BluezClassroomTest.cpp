// Two modules of one model on QtBluetooth's BlueZ backend: the robot that drove off is named,
// remembered and connected again wherever it is heard, past a neighbour held close; the overlay's
// list names both by their address digits, strongest first.
#include "BluezFixture.h"
#include "app/Root.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "link/ble/ModuleName.h"
#include "link/ble/RobotMemory.h"
#include "screens/connection/BleConnecting.h"

namespace {
const QString kMine = QStringLiteral("20:00:00:00:00:21");
const QString kNeighbour = QStringLiteral("20:00:00:00:00:2B");
}  // namespace

TEST_F(BluezTest, TheRobotThatDroveOffIsConnectedAgainFarAwayPastANeighbourHeldClose) {
    mock.addModule("HC-08", kMine, -40);
    mock.addModule("HC-08", kNeighbour, -75);
    Globals::currentDevive = Globals::tarvik;
    makeLink();
    ASSERT_TRUE(connectAutomatically(kMine));
    EXPECT_EQ(ModuleName::shown(link->activeDevice()), "HC-08 0021");
    stepSeconds(2.1);

    mock.dropLink(kMine);
    step(3);
    ASSERT_FALSE(Globals::bleIsConnect);
    const BleDevice offer = RobotMemory::reconnectOffer(Globals::tarvik);
    ASSERT_EQ(offer.identifier, kMine);

    // It is across the room now: heard far away, as the list scan hears it.
    link->autoConnect = false;
    link->scanForPeripherals();
    mock.settle();
    ASSERT_TRUE(mock.setRssi(kMine, -88));
    ASSERT_TRUE(mock.setRssi(kNeighbour, -70));
    step(2);
    mock.forgetRecords();
    link->reconnectTo(offer);
    mock.settle();
    // The neighbour held to the phone meanwhile is left alone.
    ASSERT_TRUE(mock.setRssi(kNeighbour, -38)) << "the scan goes on until the robot is heard";
    step(5);
    EXPECT_FALSE(Globals::bleIsConnect);
    ASSERT_TRUE(mock.setRssi(kMine, -87));
    for (int i = 0; i < 200 && !mock.isNotifying(kMine); ++i) step();
    EXPECT_TRUE(mock.isNotifying(kMine)) << mock.journalTexts().join(", ").toStdString();
    EXPECT_EQ(link->activeDevice().identifier, kMine);
    EXPECT_FALSE(mock.journalTexts().contains("Connect " + kNeighbour));
    EXPECT_FALSE(mock.isConnected(kNeighbour));
}

TEST_F(BluezTest, TheOverlayListsTwoModulesOfOneNameByTheirDigitsStrongestFirst) {
    mock.addModule("HC-08", kMine, -80);
    mock.addModule("HC-08", kNeighbour, -60);
    startRadioApp();
    step(20);
    Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);
    BleConnecting* o = app().root()->connectionOverlay();
    ASSERT_NE(o, nullptr);
    app().tap(o->listButton());
    mock.settle();
    ASSERT_TRUE(mock.setRssi(kMine, -80));
    ASSERT_TRUE(mock.setRssi(kNeighbour, -60));
    for (int i = 0; i < 100 && o->deviceList()->count() < 2; ++i) step();
    ASSERT_EQ(o->deviceList()->count(), 2);
    EXPECT_EQ(o->deviceList()->itemText(0), "HC-08 002B");
    EXPECT_EQ(o->deviceList()->itemText(1), "HC-08 0021");
}
