// The radio backend on a machine without an adapter: it says so and refuses cleanly; UUIDs
// convert both ways.
#include <QBluetoothLocalDevice>

#include "LinkFixture.h"
#include "link/radio/QtBleCentral.h"

// Checks the Qt radio backend without any radio traffic: UUIDs in short, long, upper-case and
// braced form name the same thing, and fromQt gives the long lower-case form. A controller on a
// backend without an adapter still takes every call and stays unconnected.
TEST(QtBleCentralTest, UuidsConvertBetweenShortAndLongForms) {
    EXPECT_EQ(QtBleCentral::toQt("ffe1"), QBluetoothUuid(quint16(0xffe1)));
    EXPECT_EQ(QtBleCentral::toQt("0000FFE2-0000-1000-8000-00805F9B34FB"), QBluetoothUuid(quint16(0xffe2)));
    EXPECT_EQ(QtBleCentral::fromQt(QBluetoothUuid(quint16(0xffe0))), "0000ffe0-0000-1000-8000-00805f9b34fb");
    EXPECT_TRUE(BleCentral::sameUuid("FFE1", "{0000ffe1-0000-1000-8000-00805f9b34fb}"));
}

TEST_F(LinkTest, WithoutAnAdapterTheRadioBackendReportsItAndRefuses) {
    // The expectations hold only where no adapter exists; with one, the calls below would reach
    // real hardware.
    if (!QBluetoothLocalDevice::allDevices().isEmpty()) GTEST_SKIP() << "this machine has a Bluetooth adapter";
    auto* radio = new QtBleCentral;
    Controller real(radio);
    EXPECT_FALSE(radio->isSupported());
    EXPECT_EQ(real.getPhoneBleState(), "unsupported");
    real.setup();
    // Setup completes even without an adapter, so the calls that follow are not turned away merely
    // for lack of it.
    EXPECT_TRUE(real.isSetup);
    real.refreshScan();
    real.connect_peripheral(kHc);
    real.writeCharacteristic("x");
    // Long enough for the delayed steps of a scan, a connection attempt and a write to have run.
    stepSeconds(3);
    EXPECT_TRUE(radio->connectedDevices().isEmpty());
    EXPECT_FALSE(Globals::bleIsConnect);
    real.dispose();
}
