// The link's messages in the app's message box: every row of the failure table, and the
// permission message that waits until the dialog can be built.
#include "support/AppTest.h"
#include "LinkFixture.h"
#include "display/Notify.h"

class LinkMessageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        delete Globals::bleControl;
        central = new ScriptedCentral;
        Globals::bleControl = link = new Controller(central);
    }
    void expectMessage(const char* text, bool warn) {
        ASSERT_TRUE(Notify::getInstance().isShown());
        EXPECT_EQ(Notify::getInstance().messageText(), text);
        EXPECT_EQ(Notify::getInstance().isWarning(), warn);
        Notify::getInstance().hideNotify();
        step(40);
    }
    ScriptedCentral* central = nullptr;
    Controller* link = nullptr;
};

TEST_F(LinkMessageTest, EachFailureTellsTheUser) {
    link->setup();
    central->adapter = "off";
    link->refreshScan();
    expectMessage("Please turn on Bluetooth", false);
    EXPECT_FALSE(central->scanning);
    central->adapter = "on";

    link->connect_peripheral(kHc);
    stepSeconds(2.1);
    expectMessage("Connection failed, please refresh the list and reconnect!", true);

    link->connect_peripheral(kHc);
    central->reportFailure(kHc);
    expectMessage("Bluetooth connection failed!", true);
    EXPECT_FALSE(link->activeDevice().isValid());

    central->reportConnected(kHc);
    central->reportDisconnected(kHc);
    expectMessage("Bluetooth disconnected", true);
}

TEST_F(LinkMessageTest, SetUpWithoutBluetoothSaysSoAndStillCountsAsSetUp) {
    central->supported = false;
    link->setup();
    expectMessage("BluetoothLE not supported", false);
    EXPECT_TRUE(link->isSetup);
}

TEST_F(LinkMessageTest, AuthorisationIsAskedForOrRefusalExplained) {
    const struct {
        BleCentral::Authorisation status;
        bool asks;
        bool tells;
    } cases[] = {
        {BleCentral::Authorisation::Authorised, false, false},
        {BleCentral::Authorisation::NotDetermined, true, false},
        {BleCentral::Authorisation::Denied, false, true},
        {BleCentral::Authorisation::Restricted, false, true},
        {BleCentral::Authorisation::Unknown, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        auto* fake = new ScriptedCentral;
        fake->authorisation = c.status;
        Controller other(fake);
        EXPECT_EQ(fake->calls.contains("requestAuthorisation"), c.asks);
        EXPECT_EQ(Notify::getInstance().isShown(), c.tells);
        if (c.tells) expectMessage("Bluetooth doesn't work without location permission", true);
    }
}

// Start-up asks before the dialog exists; the message comes once the first scene is up.
class PermissionAtStartTest : public AppTest {};

TEST_F(PermissionAtStartTest, TheRefusalIsShownOnceTheAppHasStarted) {
    Globals::makeController = [] {
        auto* fake = new ScriptedCentral;
        fake->authorisation = BleCentral::Authorisation::Denied;
        return new Controller(fake);
    };
    startApp();
    step(2);
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), "Bluetooth doesn't work without location permission");
}
