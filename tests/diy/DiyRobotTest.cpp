// End to end: buttons set up through the editor write their messages to a virtual robot.
#include "AppTest.h"
#include "DiyTestSupport.h"
#include "Pointers.h"
#include "link/ble/Controller.h"
#include "screens/diy/BtnEditor.h"
#include "screens/diy/DiyButtonStore.h"
#include "screens/diy/DiyColorBtn.h"
#include "screens/diy/DiyControl.h"
#include "base/PreferenceStore.h"
#include "display/stage/Image.h"
#include "display/stage/MovieClip.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "link/robots/VirtualRobot.h"

// Gives each test an app with the Tarvik's tip switched off, and helpers that open the scene and
// set up a button by hand.
class DiyRobotTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        PreferenceStore::open("brivel").write("tarvikDIYTip", false);
    }
    DiyControl* open(const QString& model) {
        auto* diy = qobject_cast<DiyControl*>(app().openScene(model, "DiyControl"));
        // Clears whatever opening the scene has shown, such as the first-visit help, so that it
        // neither takes the next tap nor counts as a result.
        Notify::getInstance().hideNotify();
        return diy;
    }
    // Sets a slot up through the editor, as a user would.
    void configure(DiyControl* diy, int slot, const QString& name, const QString& message, bool hexadecimal) {
        // The place is worked out once, so that press and release hit the same point and the hold
        // is not taken for a drag.
        const QPointF at = AppDriver::centreOf(diy->buttons()[slot]);
        app().press(at);
        // Holding for 0.6 seconds makes this a long press, which opens the editor instead of
        // sending the message.
        stepSeconds(0.6);
        app().release(at);
        BtnEditor* e = diy->editor();
        // A failure here leaves only this helper; the calling test carries on with an unconfigured
        // slot.
        ASSERT_NE(e, nullptr);
        app().tap(hexadecimal ? e->bandRadio : e->strRadio);
        // Both fields are emptied first, because a slot may be set up twice: the second Tarvik
        // case edits slot 4 again, where the first left "Send" and its message.
        e->nameInput->setText(QString());
        e->nameInput->typeText(name);
        e->messageInput->setText(QString());
        e->messageInput->typeText(message);
        // Swatches are numbered like the colours, from 1, so slot 4 gets swatch 5.
        app().tap(e->swatch(1 + slot % 10));
        app().tap(e->okButton());
    }
};

TEST_F(DiyRobotTest, AConfiguredButtonsMessageArrivesUnchanged) {
    const struct {
        const char* model;
        const char* message;
        bool hexadecimal;
    } cases[] = {
        {"Tarvik", "Hello robot, 1234567", false},  // two chunks
        {"Tarvik", "FF", true},                     // two characters, not one byte
        {"Wendal", "a", false},
        {"Pimlo", "Grüße 42", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        DiyControl* diy = open(c.model);
        ASSERT_TRUE(AppDriver::connectVirtualRobot());
        VirtualRobot* robot = AppDriver::currentRobot();
        ASSERT_NE(robot, nullptr);
        configure(diy, 4, "Send", c.message, c.hexadecimal);
        // Clears the log after the setup, so that what is received can only come from the tap
        // below.
        robot->clearLog();

        app().tap(diy->buttons()[4]);
        stepSeconds(0.5);
        // The whole message must arrive as one entry, even when it was sent in chunks, and "FF"
        // must arrive as typed.
        EXPECT_EQ(robot->received(), QStringList{c.message});
        EXPECT_FALSE(Notify::getInstance().isShown());
        // Ends the link so that the next case starts unconnected. The wait lets this take effect,
        // and any message it raises is then hidden.
        Globals::bleControl->disable();
        stepSeconds(0.5);
        Notify::getInstance().hideNotify();
    }
}

// On the shown window, as on the device: taps arrive as clicks or touches, the text from the keyboard.
class DiyOnScreenTest : public DiyRobotTest, public testing::WithParamInterface<Pointer> {
protected:
    void SetUp() override {
        DiyRobotTest::SetUp();
        // The base SetUp has already started an app of default size; this starts it anew with the
        // pixels and dots per inch that belong to the pointer.
        startApp(PointerRoute::pixelsFor(GetParam()), PointerRoute::dpiFor(GetParam()));
        // Written again after the second start, so that the test does not depend on the setting
        // outliving a restart.
        PreferenceStore::open("brivel").write("tarvikDIYTip", false);
        // Comes last because it needs the app that the test will really use.
        pointer_.use(app(), GetParam());
    }
    PointerRoute pointer_;
};

TEST_P(DiyOnScreenTest, NameAndMessageTypedIntoTheirFieldsOnTheScreenReachTheRobot) {
    DiyControl* diy = open(Globals::tarvik);
    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    const QPointF slot = AppDriver::centreOf(diy->buttons()[2]);
    app().press(slot);
    stepSeconds(0.6);
    app().release(slot);
    BtnEditor* e = diy->editor();
    ASSERT_NE(e, nullptr);
    // The tap gives the field the focus, and the keys then go to whichever field has it. Nothing
    // is set directly, unlike in the configure helper above.
    app().tap(e->nameInput);
    app().typeKeys("Lamp");
    app().tap(e->messageInput);
    app().typeKeys("on!");
    EXPECT_EQ(e->nameInput->text(), "Lamp");
    EXPECT_EQ(e->messageInput->text(), "on!");
    app().tap(e->okButton());
    // Neither type nor colour was chosen, so the record keeps the editor's defaults, "chars" and
    // colour 1. Slot 2 has index 3.
    EXPECT_EQ(diy->store().records()[2], (DiyButtonRecord{"Lamp", "on!", "chars", 1, 3}));

    AppDriver::currentRobot()->clearLog();
    app().tap(diy->buttons()[2]);
    stepSeconds(0.5);
    EXPECT_EQ(AppDriver::currentRobot()->received(), QStringList{"on!"});
}

INSTANTIATE_TEST_SUITE_P(Pointers, DiyOnScreenTest,
                         testing::Values(Pointer::Mouse, Pointer::Touch, Pointer::SecondFinger), pointerName);

TEST_F(DiyRobotTest, AnEmptyMessageWritesNothingAndNoLinkAsksToConnect) {
    DiyControl* diy = open("Gosmer");
    // Name and message are empty, but the helper still picks swatch 1. The slot therefore counts
    // as configured and answers a tap.
    configure(diy, 0, "", "", false);
    app().tap(diy->buttons()[0]);
    // The missing link is noticed before the empty message matters, so the prompt appears although
    // there is nothing to send.
    EXPECT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), "Connect your device now?");
    app().tap(Notify::getInstance().okButton());
    EXPECT_NE(app().root()->connectionOverlay(), nullptr) << "OK opens the connection overlay";

    // Takes the connection overlay away again, so that the next tap can reach the button.
    Globals::dispatcher.dispatchEventWith(Root::HIDE_CONNECTING);
    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    AppDriver::currentRobot()->clearLog();
    app().tap(diy->buttons()[0]);
    stepSeconds(0.5);
    EXPECT_TRUE(AppDriver::currentRobot()->received().isEmpty());
}

TEST_F(DiyRobotTest, TheConnectButtonDisconnectsALinkedRobot) {
    DiyControl* diy = open("Quillet");
    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    // Gives the news of the connection time to reach the scene before the look is checked.
    stepSeconds(0.2);
    EXPECT_EQ(diy->connectLook()->currentFrame(), 1);
    // The same button opens the connection overlay while no robot is linked; with a link it ends
    // it.
    app().tap(diy->connectButton());
    stepSeconds(0.5);
    EXPECT_FALSE(Globals::bleIsConnect);
    // Checks the robot's own side too, since the app's flag alone would not show that the link is
    // really gone.
    EXPECT_FALSE(AppDriver::currentRobot()->connected());
    EXPECT_EQ(diy->connectLook()->currentFrame(), 0);
}

TEST_F(DiyRobotTest, WithBluetoothOffTheConnectButtonAsksToTurnItOn) {
    DiyControl* diy = open("Tarvik");
    // The virtual robot is there before any connection is made, so the adapter can be switched off
    // through it.
    AppDriver::currentRobot()->setAdapterOn(false);
    // One step lets the app take in the new adapter state before the tap.
    step();
    app().tap(diy->connectButton());
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), "Please turn on Bluetooth");
    // The request to turn Bluetooth on replaces the overlay and does not appear on top of it.
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
}
