// What the radio backend makes of QtBluetooth's reports, fed without a radio.
#include <QSignalSpy>

#include "LinkFixture.h"
#include "link/radio/QtBleReports.h"

namespace {
// Builds a discovery report as Qt would hand it over. The Low Energy configuration must be set,
// since deviceDiscovered passes on only such devices.
QBluetoothDeviceInfo leDevice(const char* address, const char* name, qint16 rssi) {
    QBluetoothDeviceInfo info(QBluetoothAddress(QString::fromLatin1(address)), QString::fromLatin1(name), 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    info.setRssi(rssi);
    return info;
}
}  // namespace

// Calls the handlers of QtBleReports directly with Qt's own value types and counts the signals
// that come out. No controller or central takes part, so the tests pin down the translation alone:
// which reports are dropped, which are merged, and in what form the rest are passed on.
class QtBleReportsTest : public CleanStateTest {
protected:
    QtBleReports reports;
};

TEST_F(QtBleReportsTest, DiscoveryReportsOnlyLowEnergyDevicesAndKeepsThemForConnecting) {
    QSignalSpy found(&reports, &QtBleReports::discovered);
    QBluetoothDeviceInfo classic(QBluetoothAddress(QStringLiteral("AA:00:00:00:00:09")), QStringLiteral("Headset"), 0);
    classic.setCoreConfigurations(QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    reports.deviceDiscovered(classic);
    EXPECT_EQ(found.count(), 0);
    // A dropped device is not kept either, so its address is unknown when a connection is asked
    // for.
    EXPECT_FALSE(reports.hasSeen(QStringLiteral("AA:00:00:00:00:09")));

    reports.deviceDiscovered(leDevice("AA:00:00:00:00:01", "HC-08", -50));
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found[0][0].value<BleDevice>().name, "HC-08");
    EXPECT_EQ(found[0][1].toInt(), -50);
    EXPECT_TRUE(reports.hasSeen(QStringLiteral("AA:00:00:00:00:01")));
}

TEST_F(QtBleReportsTest, ServiceResultsReadAsTheLinkControllerExpects) {
    const BleDevice d{QStringLiteral("AA:01"), QStringLiteral("HC-08")};
    QSignalSpy chars(&reports, &QtBleReports::characteristicsDiscovered);
    QSignalSpy subscribed(&reports, &QtBleReports::subscriptionResult);
    QSignalSpy written(&reports, &QtBleReports::writeResult);
    QSignalSpy errors(&reports, &QtBleReports::characteristicError);
    const QBluetoothUuid ffe0(quint16(0xffe0)), ffe1(quint16(0xffe1));

    reports.serviceStateChanged(d, ffe0, QLowEnergyService::RemoteServiceDiscovering, {});
    EXPECT_EQ(chars.count(), 0) << "only a finished discovery counts";
    reports.serviceStateChanged(d, ffe0, QLowEnergyService::RemoteServiceDiscovered, {ffe1});
    ASSERT_EQ(chars.count(), 1);
    // Characteristics leave as long lower-case strings, the form the controller's service layouts
    // use on one of its platforms.
    EXPECT_EQ(chars[0][2].toStringList(), QStringList{"0000ffe1-0000-1000-8000-00805f9b34fb"});

    const QBluetoothUuid cccd(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
    // Two near misses: first the enabling value on the wrong descriptor, then the right descriptor
    // with the disabling value. Only both together, as in the third call, report a subscription.
    reports.descriptorWritten(d, QBluetoothUuid(QBluetoothUuid::DescriptorType::CharacteristicUserDescription),
                              QLowEnergyCharacteristic::CCCDEnableNotification);
    reports.descriptorWritten(d, cccd, QLowEnergyCharacteristic::CCCDDisable);
    EXPECT_EQ(subscribed.count(), 0) << "only switching notifications on is a subscription";
    reports.descriptorWritten(d, cccd, QLowEnergyCharacteristic::CCCDEnableNotification);
    ASSERT_EQ(subscribed.count(), 1);
    EXPECT_TRUE(subscribed[0][2].toBool());

    // Each error goes to the signal of the step that failed: a failed write becomes a false
    // writeResult, a failed descriptor write a false subscriptionResult, a failed read a
    // characteristicError. NoError reports nothing.
    reports.serviceError(d, QLowEnergyService::CharacteristicWriteError);
    reports.serviceError(d, QLowEnergyService::DescriptorWriteError);
    reports.serviceError(d, QLowEnergyService::CharacteristicReadError);
    reports.serviceError(d, QLowEnergyService::NoError);
    ASSERT_EQ(written.count(), 1);
    EXPECT_FALSE(written[0][2].toBool());
    // One is the success from above, the second the failed descriptor write.
    ASSERT_EQ(subscribed.count(), 2);
    EXPECT_FALSE(subscribed[1][2].toBool());
    EXPECT_EQ(errors.count(), 1);
}

TEST_F(QtBleReportsTest, OnlyTurningTheAdapterOnOrOffIsACentralStateChange) {
    QSignalSpy states(&reports, &QtBleReports::centralStateChanged);
    // Sets the starting point to "on". The first steps then only move between modes of a powered
    // adapter and are no change.
    reports.setInitialState(QtBleReports::stateFor(true, QBluetoothLocalDevice::HostConnectable));
    const struct {
        QBluetoothLocalDevice::HostMode mode;
        const char* reported;  // "" when nothing is reported
    } steps[] = {
        {QBluetoothLocalDevice::HostDiscoverable, ""},
        {QBluetoothLocalDevice::HostDiscoverableLimitedInquiry, ""},
        {QBluetoothLocalDevice::HostConnectable, ""},
        {QBluetoothLocalDevice::HostPoweredOff, "off"},
        {QBluetoothLocalDevice::HostPoweredOff, ""},
        {QBluetoothLocalDevice::HostDiscoverable, "on"},
        {QBluetoothLocalDevice::HostConnectable, ""},
    };
    // The steps build on each other, since the reports object keeps the last state: the second
    // power-off is silent because the first was reported, and Discoverable is news only because it
    // follows a power-off. Clearing the spy leaves just the signals of the current step.
    for (const auto& s : steps) {
        SCOPED_TRACE(int(s.mode));
        states.clear();
        reports.hostModeChanged(true, s.mode);
        if (*s.reported) {
            ASSERT_EQ(states.count(), 1);
            EXPECT_EQ(states[0][0].toString(), s.reported);
        } else {
            EXPECT_EQ(states.count(), 0);
        }
    }
}

TEST_F(QtBleReportsTest, OneChangeIsOneReportThoughQtSignalsItTwice) {
    QSignalSpy found(&reports, &QtBleReports::discovered);
    const auto rssiField = QBluetoothDeviceInfo::Fields(QBluetoothDeviceInfo::Field::RSSI);
    QBluetoothDeviceInfo far = leDevice("AA:00:00:00:00:01", "HC-08", -70);
    reports.deviceDiscovered(far);
    // Same address, name and strength within the same frame, so this second signal is swallowed.
    reports.deviceUpdated(far, rssiField);
    EXPECT_EQ(found.count(), 1);

    // The module comes close: Qt tells it both ways again.
    QBluetoothDeviceInfo near = leDevice("AA:00:00:00:00:01", "HC-08", -40);
    // The strength went from -70 to -40, so the update is reported and the discovery after it is
    // the repeat. Whichever signal comes first counts.
    reports.deviceUpdated(near, rssiField);
    reports.deviceDiscovered(near);
    ASSERT_EQ(found.count(), 2);
    EXPECT_EQ(found[1][1].toInt(), -40);

    // Another device in the same moment, a name change and an update without a new RSSI.
    reports.deviceDiscovered(leDevice("AA:00:00:00:00:02", "HC-08", -40));
    reports.deviceDiscovered(leDevice("AA:00:00:00:00:01", "HC-08 Tarvik", -40));
    reports.deviceUpdated(near, QBluetoothDeviceInfo::Fields(QBluetoothDeviceInfo::Field::ManufacturerData));
    // Two reports so far, plus one for the new address and one for the new name. The last update
    // adds none, because its fields do not include RSSI.
    EXPECT_EQ(found.count(), 4);

    // A later frame's report of the same strength is news: the controller may have emptied its
    // list or started a new scan since.
    step();
    reports.deviceUpdated(near, rssiField);
    EXPECT_EQ(found.count(), 5);
}

// The reports as the link controller hears them.
class QtBleReportsLinkTest : public LinkTest {
protected:
    // The base must run first: it creates the central that the signal is connected to. From then
    // on a report reaches the controller as if the scripted central had discovered the device.
    void SetUp() override {
        LinkTest::SetUp();
        QObject::connect(&reports, &QtBleReports::discovered, central, &ScriptedCentral::discover);
    }
    QtBleReports reports;
};

// Follows a report all the way from Qt's device info to the controller's decision to connect. A
// known name is not enough in automatic mode; the module must also have been heard near.
TEST_F(QtBleReportsLinkTest, ARememberedModuleNotHeardNowIsNeverConnectedAutomatically) {
    link->setup();
    link->refreshScan();
    // What the platform lists from its cache carries no signal strength.
    QBluetoothDeviceInfo cached(QBluetoothAddress(QStringLiteral("AA:00:00:00:00:01")), QStringLiteral("HC-08"), 0);
    cached.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    reports.deviceDiscovered(cached);
    // Longer than the one-second delay before an automatic connection, so a wrong decision would
    // show here. The scan must also still be running, or the later report would go unheard.
    stepSeconds(1.5);
    EXPECT_TRUE(central->scanning);
    EXPECT_TRUE(central->callsStartingWith("connect").isEmpty());

    // Once heard near, it is.
    reports.deviceUpdated(leDevice("AA:00:00:00:00:01", "HC-08", -40), QBluetoothDeviceInfo::Field::RSSI);
    // This time the strength came with an update rather than a discovery, and -40 is within the
    // -45 limit. The connect follows after the usual second.
    stepSeconds(1.1);
    EXPECT_EQ(central->callsStartingWith("connect"), QStringList{"connect HC-08"});
    link->stopRefreshScan();
}
