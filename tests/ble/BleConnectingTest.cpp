// The connection overlay on the started app, against the virtual robots: its three states,
// the device list, and how it ends.
#include "AppTest.h"
#include "screens/connection/BleConnecting.h"
#include "link/ble/Controller.h"
#include "link/ble/ModuleName.h"
#include "display/stage/MovieClip.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "text/Translator.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"

// The tests drive the overlay as a user would, by taps and simulated time, and read the outcome
// from three places: the overlay's own widgets, the controller's state and the virtual robots.
// Nothing advances between two taps unless a test steps, so state checked straight after a call
// was set within that call.
class BleConnectingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        // robots() is dereferenced without a check throughout, so a start without virtual robots
        // must stop the test here.
        ASSERT_NE(AppDriver::virtualRobots(), nullptr);
    }
    // The overlay is opened through the event bus and then looked up at the root, so the result is
    // null if the event brought none up.
    BleConnecting* open() {
        Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);
        return overlay();
    }
    // This asks the root each time, so it turns null once the overlay is gone. A pointer kept from
    // open() does not, and must not be used after the overlay has been deleted.
    BleConnecting* overlay() { return app().root()->connectionOverlay(); }
    Controller* link() { return Globals::bleControl; }
    VirtualCentral* robots() { return AppDriver::virtualRobots(); }
    // The list button pressed and the running scan given time to report every module.
    void openList() {
        app().tap(overlay()->listButton());
        stepSeconds(1);
    }
    // Gives the row of the model's module, or -1 while it is not listed. Rows can only be told
    // apart by their text, so the name is built with the same function that makes the shown name.
    int rowOf(const QString& model) {
        // Rows name a module as the user sees it: advertised name and last address digits.
        const QString name = ModuleName::shown(robots()->robot(model)->device());
        List* list = overlay()->deviceList();
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i) == name) return i;
        return -1;
    }
    void tapRow(int row) { app().tap(overlay()->deviceList()->itemNode(row)); }
    // Steps until the link is up, at most `seconds`.
    bool waitForLink(double seconds) {
        // Time is counted in steps of 16 ms: 4 seconds allow 250 steps, 2 seconds 125. The loop
        // ends early as soon as the link is up.
        for (int i = 0; i < int(seconds * 1000 / 16) && !Globals::bleIsConnect; ++i) step();
        return Globals::bleIsConnect;
    }
};

TEST_F(BleConnectingTest, OpensSearchingAutomaticallyAndConnectsTheRobotHeldClose) {
    // The model is chosen before the overlay opens, so that the search finds a robot close enough
    // to connect by itself.
    Globals::currentDevive = "Quillet";  // its virtual robot is the one near the phone
    BleConnecting* o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->built());
    EXPECT_EQ(o->mode(), BleConnecting::Mode::Automatic);
    EXPECT_EQ(o->titleField()->text(), BleConnecting::automaticTitle());
    EXPECT_TRUE(o->listButton()->isVisible());
    EXPECT_FALSE(o->devicePanel()->isVisible());
    EXPECT_TRUE(o->animation()->isPlaying());
    EXPECT_TRUE(link()->isSetup);
    EXPECT_TRUE(link()->autoConnect);
    // Children later in the order are drawn over earlier ones, so the last index means nothing
    // covers the overlay.
    EXPECT_EQ(app().root()->getChildIndex(o), app().root()->numChildren() - 1) << "on top";

    ASSERT_TRUE(waitForLink(4));
    // Removed nodes are deleted later, not at once, so pending deletions are carried out before
    // the overlay is looked up. From here on `o` may dangle.
    AppDriver::flushDeletes();
    EXPECT_EQ(overlay(), nullptr) << "the controller's hideConnecting removed it";
    EXPECT_TRUE(robots()->robot("Quillet")->connected());
}

TEST_F(BleConnectingTest, BluetoothOffShowsItAndTurningItOnConnectsWithoutATouch) {
    Globals::currentDevive = "Tarvik";
    // The adapter goes off before the overlay opens, so this covers the state the overlay starts
    // in; the next test covers switching off while it is open.
    robots()->setAdapterOn(false);
    BleConnecting* o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->mode(), BleConnecting::Mode::BluetoothOff);
    EXPECT_EQ(o->titleField()->text(), Translator::map("Bluetooth is not turned on."));
    EXPECT_FALSE(o->listButton()->isVisible());
    EXPECT_FALSE(o->animation()->isPlaying());
    EXPECT_EQ(o->animation()->currentFrame(), 0);
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), Translator::map("Please turn on Bluetooth"));
    // The message is dismissed first, then two seconds pass to show that nothing connects while
    // the adapter is off.
    app().tap(Notify::getInstance().okButton());
    stepSeconds(2);
    EXPECT_FALSE(Globals::bleIsConnect);

    robots()->setAdapterOn(true);
    // No step lies between turning the adapter on and these checks, so the overlay must react
    // within that call.
    EXPECT_EQ(o->mode(), BleConnecting::Mode::Automatic);
    EXPECT_EQ(o->titleField()->text(), BleConnecting::automaticTitle());
    EXPECT_TRUE(o->listButton()->isVisible());
    EXPECT_TRUE(o->animation()->isPlaying());
    EXPECT_TRUE(waitForLink(4));
}

TEST_F(BleConnectingTest, BluetoothTurnedOffLeavesOnlyCloseAndHelp) {
    BleConnecting* o = open();
    openList();
    // The list has to hold something first, or its being empty after the adapter goes off would
    // prove nothing.
    ASSERT_GT(o->deviceList()->count(), 0);
    robots()->setAdapterOn(false);
    EXPECT_EQ(o->mode(), BleConnecting::Mode::BluetoothOff);
    EXPECT_FALSE(o->listButton()->isVisible());
    EXPECT_FALSE(o->devicePanel()->isVisible());
    EXPECT_TRUE(link()->bleList.isEmpty());
    EXPECT_FALSE(link()->autoConnect);
    EXPECT_EQ(o->animation()->currentFrame(), 0);
    EXPECT_FALSE(o->animation()->isPlaying());
}

TEST_F(BleConnectingTest, TheListShowsEachDeviceAnnouncedAfterTheListButtonOnce) {
    BleConnecting* o = open();  // no model chosen: no robot is near, nothing connects by itself
    // The scan runs for a second before the list is opened, yet the list starts at 0 entries:
    // devices heard earlier are not carried over and have to be announced again.
    stepSeconds(1);
    app().tap(o->listButton());
    EXPECT_EQ(o->mode(), BleConnecting::Mode::List);
    EXPECT_TRUE(o->devicePanel()->isVisible());
    EXPECT_FALSE(o->animation()->isPlaying());
    EXPECT_EQ(o->animation()->currentFrame(), 0);
    EXPECT_FALSE(link()->autoConnect);
    EXPECT_EQ(o->deviceList()->count(), 0);

    stepSeconds(1);
    EXPECT_EQ(o->deviceList()->count(), robots()->robots().size());
    for (VirtualRobot* r : robots()->robots()) EXPECT_GE(rowOf(r->model()), 0) << r->model().toStdString();
    // Two more seconds of scanning would add duplicate rows if repeated announcements were listed
    // again.
    stepSeconds(2);
    EXPECT_EQ(o->deviceList()->count(), robots()->robots().size()) << "announced once each";
    EXPECT_FALSE(Globals::bleIsConnect);
}

TEST_F(BleConnectingTest, RefreshEmptiesListAndSelectionAndScansAgain) {
    BleConnecting* o = open();
    openList();
    List* list = o->deviceList();
    ASSERT_GT(list->count(), 0);
    // A row is selected so that the test can see the selection fall back to -1 along with the
    // entries.
    tapRow(rowOf("Wendal"));
    ASSERT_GE(list->selectedIndex(), 0);
    app().tap(o->refreshButton());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_TRUE(link()->bleList.isEmpty());
    EXPECT_FALSE(link()->autoConnect);
}

TEST_F(BleConnectingTest, SelectingAnEntryConnectsThatDevice) {
    ASSERT_NE(open(), nullptr);
    openList();
    const int row = rowOf("Gosmer");
    // rowOf() gives -1 for a missing module, which must not reach tapRow().
    ASSERT_GE(row, 0);
    tapRow(row);
    EXPECT_FALSE(link()->autoConnect);
    ASSERT_TRUE(waitForLink(2));
    EXPECT_TRUE(robots()->robot("Gosmer")->connected());
    AppDriver::flushDeletes();
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(BleConnectingTest, ClosingDuringAnAttemptFromTheListDoesNotCancelIt) {
    BleConnecting* o = open();
    openList();
    tapRow(rowOf("Pimlo"));
    // Close is tapped without a step after the row, so the attempt is still under way when the
    // overlay goes.
    app().tap(o->closeButton());
    AppDriver::flushDeletes();
    EXPECT_EQ(overlay(), nullptr);
    // No listener at all may remain for these events, since one left behind by the deleted overlay
    // would be called when the link comes up later.
    EXPECT_FALSE(Globals::dispatcher.hasEventListener(BleConnecting::CENTRALSRATE)) << "listeners detached";
    EXPECT_FALSE(Globals::dispatcher.hasEventListener(BleConnecting::BLE_LIST_CHANGE));
    EXPECT_TRUE(waitForLink(2));
    EXPECT_TRUE(robots()->robot("Pimlo")->connected());
}

TEST_F(BleConnectingTest, CloseListGoesBackToAutomaticConnection) {
    BleConnecting* o = open();
    openList();
    app().tap(o->closeListButton());
    EXPECT_EQ(o->mode(), BleConnecting::Mode::Automatic);
    // Closing the list undoes what opening it did: the panel hides, the animation runs again and
    // the controller may once more connect on its own.
    EXPECT_FALSE(o->devicePanel()->isVisible());
    EXPECT_TRUE(o->animation()->isPlaying());
    EXPECT_TRUE(link()->autoConnect);
}

TEST_F(BleConnectingTest, HelpShowsTheAdviceAndCloseEndsTheSearch) {
    BleConnecting* o = open();
    app().tap(o->helpButton());
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_FALSE(Notify::getInstance().isWarning());
    EXPECT_EQ(Notify::getInstance().messageText(), BleConnecting::helpText());
    // The numbered layout is checked for English only; in other languages the condition holds
    // whatever the translation looks like.
    EXPECT_TRUE(BleConnecting::helpText().contains(" \n 2. ") || Translator::currentLang != "en");
    app().tap(Notify::getInstance().okButton());

    app().tap(o->closeButton());
    AppDriver::flushDeletes();
    EXPECT_EQ(overlay(), nullptr);
    // With no device chosen, closing ends the search altogether: automatic connection is off and
    // the radio no longer scans. An attempt started from the list, in contrast, survives the
    // closing.
    EXPECT_FALSE(link()->autoConnect);
    EXPECT_FALSE(robots()->scanning());
}
