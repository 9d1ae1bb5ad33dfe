// A classroom of robots of one model, on the started app against the virtual robots: the
// automatic rule among several modules, the robot offered back after a lost link and connected
// wherever it is, the names and nicknames the child sees, and "Find my robot".
#include <QLineEdit>

#include "AppTest.h"
#include "app/Root.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "display/PillButton.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "display/ui/PopUpManager.h"
#include "display/ui/TextInput.h"
#include "link/ble/Controller.h"
#include "link/ble/ModuleName.h"
#include "link/ble/RobotMemory.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"
#include "screens/connection/BleConnecting.h"
#include "screens/connection/NicknameDialog.h"
#include "screens/menus/FunMenu.h"
#include "screens/world/WorldOverlay.h"
#include "screens/world/WorldPanel.h"
#include "text/Translator.h"

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
// The rooms' modules share this one name, so an address is what tells them apart. The three
// addresses differ in their last two bytes, which become the suffixes 7B12, 7C3E and 7DA4 in the
// names shown.
const QString kModule = QStringLiteral("HC-08 Tarvik");
const QString kA = QStringLiteral("D0:B5:C2:90:7B:12");
const QString kB = QStringLiteral("D0:B5:C2:90:7C:3E");
const QString kC = QStringLiteral("D0:B5:C2:90:7D:A4");
}  // namespace

// Fixture that turns the started app into a classroom: place() adds Tarvik robots, openOverlay()
// and waitForLink() drive a connection, loseLink() breaks it. The helpers hold ASSERTs, which
// return from the helper and not from the test that called it, so a failed helper is followed by
// the rest of the test.
class ClassroomTest : public AppTest {
protected:
    // The app must be started before the virtual robots are asked for. The current model is set to
    // Tarvik here because the remembered module and the reconnect offer are looked up by model.
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        ASSERT_NE(robots(), nullptr);
        Globals::currentDevive = Globals::tarvik;
        // The app's own Tarvik stays out of this room.
        robots()->robot(Globals::tarvik)->setPowered(false);
    }
    VirtualCentral* robots() { return AppDriver::virtualRobots(); }
    Controller* link() { return Globals::bleControl; }
    VirtualRobot* place(const QString& id, int rssi) { return robots()->addRobot(Globals::tarvik, kModule, id, rssi); }
    // Null while the active device matches no virtual robot, so check it before calling through
    // it.
    VirtualRobot* linked() { return robots()->robotFor(link()->activeDevice()); }

    // Asks for the overlay straight after the event, with no frame between, so the event has to be
    // handled within the dispatch. Callers check for null.
    BleConnecting* openOverlay() {
        Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);
        return app().root()->connectionOverlay();
    }
    // Counts frames of 16 ms: 4 s is at most 250 steps, 3 s is 187 after truncation. It ends early
    // once the link flag is set and the robot's notifications are subscribed to, so texts can flow
    // both ways. The result is the flag alone.
    bool waitForLink(double seconds) {
        for (int i = 0; i < int(seconds * 1000 / 16) && !(Globals::bleIsConnect && linked() && linked()->subscribed()); ++i)
            step();
        return Globals::bleIsConnect;
    }
    // Connects `robot` the way a child does the first time: held close, then put back.
    void pairByHolding(VirtualRobot* robot, int putBackRssi) {
        // -40 is inside the -45 dBm limit, so opening the overlay is enough and nothing is tapped.
        // Start with no link up: one already there would end the wait at once and could belong to
        // another robot.
        robot->setRssi(-40);
        ASSERT_NE(openOverlay(), nullptr);
        ASSERT_TRUE(waitForLink(4));
        ASSERT_EQ(linked(), robot);
        // Weakened only after the link is up; a link holds at a strength the automatic rule would
        // refuse. What connects later from this distance therefore came by another path.
        robot->setRssi(putBackRssi);
        AppDriver::flushDeletes();
        stepSeconds(2.1);  // past the link's own check of the attempt
    }
    // The accessory's texts of a list row.
    static QStringList marksOf(List* list, int row) {
        // Looks at the direct children only and skips those that are no text, such as drawn
        // shapes. A row without an accessory gives an empty list.
        QStringList out;
        Node* box = list->itemAccessory(row);
        for (int i = 0; box && i < box->numChildren(); ++i)
            if (auto* t = qobject_cast<TextField*>(box->getChildAt(i))) out << t->text();
        return out;
    }
    // The robot drives out of range: its link goes without anyone asking.
    void loseLink(VirtualRobot* robot) {
        // Switching the robot off breaks the link from its side, unlike link()->disable(), which
        // counts as the user's own disconnect. It is switched on again so that it can be found; a
        // test that wants it out of reach must switch it off once more.
        robot->setPowered(false);
        step(3);
        robot->setPowered(true);
        if (Notify::canShow()) Notify::getInstance().hideNotify();
        ASSERT_FALSE(Globals::bleIsConnect);
    }
    // Null when another scene is active after the wait. The menu is shown anew on each call, so
    // set the model before calling.
    FunMenu* showFunMenu() {
        app().root()->showScene("FunMenu", "left");
        stepSeconds(0.8);
        if (Notify::canShow()) Notify::getInstance().hideNotify();  // the Tarvik tip
        return qobject_cast<FunMenu*>(app().activeScene());
    }
};

// `want` points at one of the address constants so that nullptr can stand for "nobody". The cases
// sit on both sides of the limit: -44 and -45 connect, -46 does not, even as the strongest of
// three.
TEST_F(ClassroomTest, TheAutomaticRuleStillTakesTheFirstModuleWithinMinus45dBm) {
    const struct {
        const char* what;
        int a, b, c;          // strengths of the three modules
        const QString* want;  // the one connected, or none
    } cases[] = {
        {"one held close among far ones", -60, -44, -75, &kB},
        {"exactly -45 is near", -45, -70, -80, &kA},
        {"-46 is not, however many are around", -46, -50, -55, nullptr},
    };
    // Switched-off robots stay in the central's list, so a repeated address would meet the one
    // from an earlier case. The room number gives new ones: in room 1, kB becomes
    // D0:B5:C2:91:7C:3E.
    int room = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh room each time: the modules of the case before are switched off.
        for (VirtualRobot* r : robots()->robots()) r->setPowered(false);
        ++room;
        const QString prefix = QStringLiteral("D0:B5:C2:9%1:").arg(room);
        place(prefix + kA.right(5), k.a);
        place(prefix + kB.right(5), k.b);
        place(prefix + kC.right(5), k.c);
        ASSERT_NE(openOverlay(), nullptr);
        // Where nobody should connect, this runs through its full four seconds before the absence
        // counts as a result.
        const bool up = waitForLink(4);
        if (!k.want) {
            EXPECT_FALSE(up);
        } else {
            ASSERT_TRUE(up);
            EXPECT_EQ(link()->activeDevice().identifier, prefix + k.want->right(5));
        }
        // Leaves no overlay, link or notice behind. A link still up could end the next case's wait
        // before its own robots were tried.
        Globals::dispatcher.dispatchEventWith(EventNames::hideConnecting);
        AppDriver::flushDeletes();
        if (Globals::bleIsConnect) link()->disable();
        step(5);
        if (Notify::canShow()) Notify::getInstance().hideNotify();
    }
}

// Neither robot reaches -45 dBm once `mine` is put back, so the automatic rule can explain no link
// here. That leaves the tap on the offer as the cause, with the address deciding and not the
// strength.
TEST_F(ClassroomTest, AfterALostLinkTheSameRobotIsOfferedFirstAndConnectedFarAway) {
    VirtualRobot* mine = place(kA, -80);
    VirtualRobot* neighbour = place(kB, -55);  // louder, but not near
    pairByHolding(mine, -82);
    EXPECT_EQ(RobotMemory::lastModule(Globals::tarvik), mine->device());
    loseLink(mine);

    BleConnecting* o = openOverlay();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->reconnectButton() && o->reconnectButton()->isVisible());
    EXPECT_EQ(o->offeredRobot(), mine->device());
    EXPECT_EQ(o->reconnectButton()->label()->text(), BleConnecting::reconnectText("HC-08 Tarvik 7B12"));
    EXPECT_TRUE(o->forgetButton()->isVisible());
    // Two seconds with the offer on screen but untouched: showing it must not start a connection
    // by itself.
    stepSeconds(2);
    EXPECT_FALSE(Globals::bleIsConnect) << "nothing is near: the automatic rule connects nobody";

    app().tap(o->reconnectButton());
    EXPECT_TRUE(o->reconnecting());
    EXPECT_EQ(o->titleField()->text(), BleConnecting::lookingTitle("HC-08 Tarvik 7B12"));
    ASSERT_TRUE(waitForLink(3));
    EXPECT_EQ(linked(), mine) << "at -82 dBm, past a louder neighbour";
    EXPECT_FALSE(neighbour->connected());
    AppDriver::flushDeletes();
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
}

// While the overlay waits for one robot, the automatic rule has to be off. The neighbour at -40
// would be taken at once otherwise, as pairByHolding() shows.
TEST_F(ClassroomTest, TheOfferWaitsForItsRobotAndLetsNoNeighbourIn) {
    VirtualRobot* mine = place(kA, -70);
    pairByHolding(mine, -70);
    loseLink(mine);
    mine->setPowered(false);  // still out of reach
    VirtualRobot* neighbour = place(kB, -70);

    BleConnecting* o = openOverlay();
    ASSERT_TRUE(o && o->reconnectButton());
    app().tap(o->reconnectButton());
    neighbour->setRssi(-40);  // held close while the overlay waits for another
    stepSeconds(3);
    EXPECT_FALSE(Globals::bleIsConnect);
    // The awaited device has to outlast three seconds without a sighting, and the scan has to be
    // still running, or the robot switched on next would not be noticed. At -70 it is too weak for
    // the automatic rule.
    EXPECT_EQ(link()->awaitedDevice(), mine->device());

    mine->setPowered(true);
    EXPECT_TRUE(robots()->scanning());
    ASSERT_TRUE(waitForLink(2)) << link()->awaitedDevice().identifier.toStdString();
    EXPECT_EQ(linked(), mine);
}

// Two memories are told apart: the last module, which marks a row in the list, and the reconnect
// offer, which needs a lost link. A disconnect on purpose leaves the first and makes no offer;
// forgetting clears both.
TEST_F(ClassroomTest, OnlyALostLinkIsOfferedBackAndForgettingDropsTheMemory) {
    VirtualRobot* mine = place(kA, -70);
    pairByHolding(mine, -70);
    link()->disable();  // the child disconnects on purpose
    step(5);
    ASSERT_FALSE(Globals::bleIsConnect);
    if (Notify::canShow()) Notify::getInstance().hideNotify();
    BleConnecting* o = openOverlay();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->reconnectButton(), nullptr) << "no offer after the user's own disconnect";
    EXPECT_EQ(RobotMemory::lastModule(Globals::tarvik), mine->device()) << "the list still marks it";
    Globals::dispatcher.dispatchEventWith(EventNames::hideConnecting);
    AppDriver::flushDeletes();

    // The same robot is paired again, this time to lose it. The overlay before had to be closed
    // first, since pairing opens its own.
    pairByHolding(mine, -70);
    loseLink(mine);
    o = openOverlay();
    ASSERT_TRUE(o && o->reconnectButton());
    app().tap(o->forgetButton());
    EXPECT_EQ(o->reconnectButton(), nullptr);
    EXPECT_FALSE(RobotMemory::lastModule(Globals::tarvik).isValid());
    EXPECT_FALSE(RobotMemory::reconnectOffer(Globals::tarvik).isValid());
    EXPECT_TRUE(link()->autoConnect) << "the automatic rule goes on";
    Globals::dispatcher.dispatchEventWith(EventNames::hideConnecting);
    AppDriver::flushDeletes();
    // A second overlay shows that forgetting reached the stored memory and did not just remove the
    // button from the first one.
    o = openOverlay();
    EXPECT_EQ(o->reconnectButton(), nullptr);
}

// The robot used last is put back at -78, the weakest of the three, so the expected order also
// proves that its mark does not lift it up the list. Robbie, at -62, stands between -50 and -78: a
// nickname does not change the sorting either.
TEST_F(ClassroomTest, TheListNamesModulesStrongestFirstAndMarksTheOneUsedLast) {
    VirtualRobot* last = place(kC, -70);
    pairByHolding(last, -78);
    link()->disable();
    step(5);
    if (Notify::canShow()) Notify::getInstance().hideNotify();
    // Set before the module is in the room, which works because nicknames are kept by address.
    RobotMemory::setNickname(kB, "Robbie");
    place(kA, -50);
    place(kB, -62);

    BleConnecting* o = openOverlay();
    ASSERT_NE(o, nullptr);
    app().tap(o->listButton());
    stepSeconds(1);
    List* list = o->deviceList();
    QStringList tarviks;
    QList<int> marked;
    for (int i = 0; i < list->count(); ++i) {
        const BleDevice d = list->itemData(i).value<BleDevice>();
        // Other models may be listed too, so names are gathered for Tarviks alone, while marks are
        // counted over the whole list: a mark on a wrong row would make two.
        if (robots()->robotFor(d) && robots()->robotFor(d)->model() == Globals::tarvik) tarviks << list->itemText(i);
        if (marksOf(list, i).contains(BleConnecting::lastUsedText())) marked << i;
    }
    EXPECT_EQ(tarviks, QStringList({"HC-08 Tarvik 7B12", "Robbie", "HC-08 Tarvik 7DA4"}));
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(list->itemText(marked[0]), "HC-08 Tarvik 7DA4");
}

// The lowest strength that still earns each number of bars is -55, -65, -75 and -85. Zero is the
// exception: numerically the strongest, it means no reading and gets no bars.
TEST_F(ClassroomTest, SignalBarsFollowTheStrength) {
    const struct {
        int rssi, bars;
    } cases[] = {{-40, 4}, {-55, 4}, {-56, 3}, {-65, 3}, {-75, 2}, {-85, 1}, {-86, 0}, {0, 0}};
    for (const auto& k : cases) EXPECT_EQ(BleConnecting::barsFor(k.rssi), k.bars) << k.rssi;
}

TEST_F(ClassroomTest, TheLinkedRobotIsNamedInTheTitleAndTheLogAndANicknameReplacesTheName) {
    VirtualRobot* mine = place(kA, -70);
    place(kB, -60);  // the same name, another address
    // The menu is shown before pairing, so the title and the find button must change on a scene
    // that is already up.
    FunMenu* fun = showFunMenu();
    ASSERT_NE(fun, nullptr);
    EXPECT_EQ(fun->titleField()->text(), "Tarvik");
    EXPECT_FALSE(fun->findButton()->isVisible());
    pairByHolding(mine, -70);
    EXPECT_EQ(fun->titleField()->text(), "Tarvik · HC-08 Tarvik 7B12");
    EXPECT_TRUE(fun->findButton()->isVisible());
    EXPECT_GE(fun->findButton()->height(), PillButton::kMinHeight * Globals::scale) << "room for a finger";

    WorldOverlay* world = WorldOverlay::of(app().stage());
    ASSERT_TRUE(world && world->openButton());
    // The log tab is opened before the renaming, so its status line has to pick up the new name
    // while it is on screen.
    app().tap(world->openButton());
    app().tap(world->panel()->tabButton(WorldPanel::Tab::Log));
    step();

    // A long press on the name.
    const QPointF title = AppDriver::centreOf(fun->titleField());
    app().press(title);
    stepSeconds(0.7);
    app().release(title);
    NicknameDialog* dialog = fun->nicknameDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->device(), mine->device());
    // 23 characters go in; the first 16, "Robbie the Secon", are kept.
    dialog->input()->typeText("Robbie the Second Robot");
    app().tap(dialog->okButton());
    AppDriver::flushDeletes();
    EXPECT_EQ(PopUpManager::count(), 0);

    EXPECT_EQ(RobotMemory::nickname(kA), "Robbie the Secon") << "16 characters at most";
    EXPECT_EQ(fun->titleField()->text(), "Tarvik · Robbie the Secon");
    EXPECT_EQ(RobotMemory::nickname(kB), "") << "kept by address, not by name";
    // Sends something over the link so that the log has fresh traffic when its status line is
    // read.
    Globals::bleControl->writeCharacteristic("{\"N\":5}");
    stepSeconds(0.3);
    EXPECT_TRUE(world->panel()->logStatusText()->text().startsWith("Robbie the Secon · "))
        << world->panel()->logStatusText()->text().toStdString();

    loseLink(mine);
    EXPECT_EQ(fun->titleField()->text(), "Tarvik");
    EXPECT_FALSE(fun->findButton()->isVisible());
}

// Outer blanks go, inner runs and tabs become one space, and the cut is at 16 characters, not
// bytes: the Japanese name has 6 characters but 18 bytes in UTF-8 and stays whole. The blank case
// must come last, as the check after the loop needs the nickname to be empty.
TEST_F(ClassroomTest, NicknamesAreCleanedAndAnEmptyOneGivesTheNameBack) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Robbie", "Robbie"},
        {"  two   words ", "two words"},
        {"tab\there", "tab here"},
        {"ロボット一号", "ロボット一号"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
        {"   ", ""},
    };
    for (const auto& k : cases) {
        RobotMemory::setNickname(kA, QString::fromUtf8(k.typed));
        EXPECT_EQ(RobotMemory::nickname(kA), QString::fromUtf8(k.stored)) << k.typed;
    }
    EXPECT_EQ(ModuleName::shown({kA, kModule}), "HC-08 Tarvik 7B12");
}

// Separators and braces are dropped before the last four digits are taken, and letters are raised:
// "7a:0f" gives 7A0F, "42AB}" gives 42AB. Without a name the digits stand alone, with no space
// before them.
TEST_F(ClassroomTest, ModulesAreNamedByTheLastFourHexDigitsOfTheirIdentifier) {
    const struct {
        const char* identifier;
        const char* name;
        const char* shown;
    } cases[] = {
        {"D0:B5:C2:90:7A:01", "HC-08", "HC-08 7A01"},
        {"{6F1A22C4-0B3D-4E55-9A77-13C0FFEE42AB}", "QX27", "QX27 42AB"},  // a platform UUID
        {"d0:b5:c2:90:7a:0f", "HC-08", "HC-08 7A0F"},
        {"AA:01", "", "AA01"},
    };
    for (const auto& k : cases) EXPECT_EQ(ModuleName::shown({k.identifier, k.name}), k.shown) << k.identifier;
    // Whatever a module reports, its key holds hex digits only.
    EXPECT_EQ(RobotMemory::keyOf("../x/AB:CD\n"), "ABCD");
}

TEST_F(ClassroomTest, FindMyRobotSendsTheModelsOwnTextsAndNothingThatMoves) {
    const struct {
        QString model;
        QStringList texts;
    } cases[] = {
        {"Tarvik", {R"({"N":6,"D1":60})", R"({"N":6,"D1":120})", R"({"N":6,"D1":90})"}},
        {"Wendal", {"8", "7", "8", "7"}},
        {"Pimlo", {"{BEEPS[661][0.25]}", "{RGB[255][255][255][0][1][0]}"}},
        {"Gosmer", {"1"}},
        {"Quillet",
         {R"({"N":8,"D1":0,"D2":255,"D3":255,"D4":255})", R"({"N":8,"D1":0,"D2":0,"D3":0,"D4":0})",
          R"({"N":8,"D1":0,"D2":255,"D3":255,"D4":255})", R"({"N":8,"D1":0,"D2":0,"D3":0,"D4":0})"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.model.toStdString());
        // The link of the model before is dropped first, so that the connection made below is to
        // this case's robot.
        if (Globals::bleIsConnect) {
            link()->disable();
            step(5);
        }
        // SetUp() switched the app's own Tarvik off; the first case needs it back.
        robots()->robot(Globals::tarvik)->setPowered(true);
        Globals::currentDevive = k.model;
        FunMenu* fun = showFunMenu();
        ASSERT_NE(fun, nullptr);
        ASSERT_TRUE(AppDriver::connectVirtualRobot());
        VirtualRobot* robot = AppDriver::currentRobot();
        // Lets what is sent on connecting arrive before the log is cleared, so that the comparison
        // below sees the button's texts alone.
        stepSeconds(0.5);
        robot->clearLog();
        const World::Pose before = robot->state().world().pose();

        app().tap(fun->findButton());
        // Long enough for the whole signal, which for some models is four texts. The list is
        // compared as a whole, so an extra, missing or reordered text fails.
        stepSeconds(2.5);
        EXPECT_EQ(robot->received(), k.texts);
        EXPECT_EQ(robot->state().leftSpeed(), 0);
        EXPECT_EQ(robot->state().rightSpeed(), 0);
        EXPECT_EQ(robot->state().mode, "idle");
        // The pose is compared exactly, so even a short move that had ended by now would show,
        // where zero speeds would not.
        EXPECT_EQ(robot->state().world().pose().x, before.x);
        EXPECT_EQ(robot->state().world().pose().y, before.y);
        EXPECT_EQ(robot->state().world().pose().heading, before.heading);
    }
}

// Two kinds of absence: without a link the button exists but is hidden, while for a model that has
// no signal it is not created. The second needs the menu shown again after the model changes.
TEST_F(ClassroomTest, FindMyRobotIsOfferedOnlyWithALink) {
    FunMenu* fun = showFunMenu();
    ASSERT_TRUE(fun && fun->findButton());
    EXPECT_FALSE(fun->findButton()->isVisible());
    Globals::currentDevive = Globals::Dovrel;
    fun = showFunMenu();
    ASSERT_NE(fun, nullptr);
    EXPECT_EQ(fun->findButton(), nullptr) << "a model without a signal has no button";
}
