// The link's messages: every row of the failure table goes out as the controller's `message`
// within the call that found it, with no dialog anywhere; the app puts them in its message box
// within that same call, and the permission message of start-up once the dialog can be built.
#include <functional>
#include <utility>

#include "support/AppTest.h"
#include "LinkFixture.h"
#include "app/BrivelBleTool.h"
#include "display/Notify.h"

inline void PrintTo(const Controller::Message& m, std::ostream* os) {
    *os << (m.isWarning ? "warning \"" : "notice \"") << m.text.toStdString() << '"';
}

// The bare controller: its messages join the bus events, so that their order shows.
class LinkMessageTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        QObject::connect(link, &Controller::message, [this](const QString& text, bool isWarning) {
            log->events << (isWarning ? "warning:" : "notice:") + text;
        });
    }
    // The events since the last call.
    QStringList events() { return std::exchange(log->events, {}); }
};

TEST_F(LinkMessageTest, EachFailureTellsTheUserWithinTheCallThatFoundIt) {
    link->setup();
    central->adapter = "off";
    link->refreshScan();
    EXPECT_EQ(events(), QStringList{"notice:Please turn on Bluetooth"});
    EXPECT_FALSE(central->scanning);
    central->adapter = "on";

    link->connect_peripheral(kHc);
    stepSeconds(2.1);
    EXPECT_EQ(events(), QStringList{"warning:Connection failed, please refresh the list and reconnect!"});

    link->connect_peripheral(kHc);
    central->reportFailure(kHc);
    EXPECT_EQ(events(), QStringList{"warning:Bluetooth connection failed!"});
    EXPECT_FALSE(link->activeDevice().isValid());
    stepSeconds(2.1);
    events();  // the check of that attempt

    central->reportConnected(kHc);
    events();
    central->reportDisconnected(kHc);
    EXPECT_EQ(events(), QStringList({"BleDisconnect", "warning:Bluetooth disconnected"}));
    EXPECT_FALSE(Notify::canShow()) << "no app, no dialog";
}

TEST_F(LinkMessageTest, SetUpWithoutBluetoothSaysSoAndStillCountsAsSetUp) {
    central->supported = false;
    link->setup();
    EXPECT_EQ(events(), QStringList{"notice:BluetoothLE not supported"});
    EXPECT_TRUE(link->isSetup);
}

TEST_F(LinkMessageTest, AuthorisationIsAskedForOrItsRefusalKeptForWhoeverListens) {
    const Controller::Message refused{"Bluetooth doesn't work without location permission", true};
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
        EXPECT_EQ(other.takeConstructionMessages(), c.tells ? QList{refused} : QList<Controller::Message>{});
        EXPECT_TRUE(other.takeConstructionMessages().isEmpty()) << "taken once";

        // Asked again later, the controller is heard at once.
        QList<Controller::Message> heard;
        QObject::connect(&other, &Controller::message, [&](const QString& t, bool w) { heard << Controller::Message{t, w}; });
        other.checkAndRequestAuthorisation();
        EXPECT_EQ(heard, c.tells ? QList{refused} : QList<Controller::Message>{});
        EXPECT_TRUE(other.takeConstructionMessages().isEmpty());
    }
}

// The app's own controller on a scripted radio: its messages in the real dialog.
class AppLinkMessageTest : public AppTest {
protected:
    void startWith(ScriptedCentral* central) {
        Globals::makeController = [central] { return new Controller(central); };
        startApp();
        link = Globals::bleControl;
    }
    Controller* link = nullptr;
};

TEST_F(AppLinkMessageTest, TheDialogOpensWithinTheCallThatFoundTheFailure) {
    auto* central = new ScriptedCentral;
    startWith(central);
    Notify& dialog = Notify::getInstance();
    const struct {
        const char* what;
        std::function<void()> act;
        const char* text;
        bool warning;
    } cases[] = {
        {"Bluetooth off", [&] { central->adapter = "off"; link->refreshScan(); }, "Please turn on Bluetooth", false},
        {"a failed connection",
         [&] {
             central->adapter = "on";
             link->setup();
             link->connect_peripheral(kHc);
             central->reportFailure(kHc);
         },
         "Bluetooth connection failed!", true},
        {"nothing connected two seconds on", [&] { stepSeconds(2.1); },
         "Connection failed, please refresh the list and reconnect!", true},
        {"a lost connection",
         [&] {
             central->reportConnected(kHc);
             central->reportDisconnected(kHc);
         },
         "Bluetooth disconnected", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        ASSERT_TRUE(dialog.isShown());
        EXPECT_EQ(dialog.messageText(), c.text);
        EXPECT_EQ(dialog.isWarning(), c.warning);
        dialog.hideNotify();
    }
}

// Start-up asks before the dialog exists; the message comes once the first scene is up.
TEST_F(AppLinkMessageTest, TheRefusalAtStartUpIsShownOnceTheAppHasStarted) {
    auto* central = new ScriptedCentral;
    central->authorisation = BleCentral::Authorisation::Denied;
    Globals::makeController = [central] { return new Controller(central); };
    app().begin();
    for (int i = 0; i < 600 && app().tool()->state() != BrivelBleTool::State::Started; ++i) step();
    ASSERT_EQ(app().tool()->state(), BrivelBleTool::State::Started);
    EXPECT_FALSE(Notify::getInstance().isShown()) << "not in the frame of startApp";
    step();
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), "Bluetooth doesn't work without location permission");
    EXPECT_TRUE(Notify::getInstance().isWarning());
}
