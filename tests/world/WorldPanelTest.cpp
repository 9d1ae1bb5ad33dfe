// The world panel over a real scene: the corner button, the robot moving in its world as its
// commands say, the ultrasonic reply against the drawn ray, dragging, the reset, and touches.
#include <cmath>

#include "WorldFixture.h"
#include "screens/world/RobotPainter.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"

namespace {
// A point of the title bar between the tabs and the close button.
QPointF titleGrip(WorldPanel* panel) { return panel->titleBar()->mapToScene(QPointF(panel->panelWidth() * 0.75, 10)); }

bool inside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->parentNode())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

class WorldPanelTest : public WorldFixture {};

TEST_F(WorldPanelTest, TheCornerButtonComesWithTheLinkAndOpensAndClosesThePanel) {
    startApp();
    WorldOverlay* layer = overlayOf(app());
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->openButton(), nullptr);
    EXPECT_FALSE(layer->openButton()->isVisible()) << "no robot, no button";
    const int idle = FrameClock::shared().frameHandlerCount();

    Globals::currentDevive = Globals::tarvik;
    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    overlay = layer;
    robot = AppDriver::currentRobot();
    EXPECT_TRUE(layer->openButton()->isVisible());
    const QRectF corner = layer->openButton()->mapRectToScene(layer->openButton()->boundingRect());
    EXPECT_GT(corner.left(), Globals::ScreenWidth * 0.85);
    EXPECT_GT(corner.top(), Globals::ScreenHeight * 0.8);
    EXPECT_EQ(FrameClock::shared().frameHandlerCount(), idle) << "a closed panel has no frame handler";

    WorldPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(layer->isOpen());
    EXPECT_EQ(panel->tab(), WorldPanel::Tab::World) << "a virtual robot opens on its world";
    EXPECT_TRUE(panel->tabButton(WorldPanel::Tab::World)->isVisible());
    const double third = panel->panelWidth() * panel->panelHeight() / (Globals::ScreenWidth * Globals::ScreenHeight);
    EXPECT_GT(third, 0.2);
    EXPECT_LT(third, 0.4);

    app().tap(panel->tabButton(WorldPanel::Tab::Log));
    EXPECT_EQ(panel->tab(), WorldPanel::Tab::Log);
    EXPECT_EQ(FrameClock::shared().frameHandlerCount(), idle) << "the log needs no frames";
    app().tap(panel->tabButton(WorldPanel::Tab::World));

    app().tap(panel->closeButton());
    EXPECT_FALSE(layer->isOpen());
    EXPECT_EQ(FrameClock::shared().frameHandlerCount(), idle);
    app().tap(layer->openButton());
    EXPECT_TRUE(layer->isOpen());
    app().tap(layer->openButton());
    EXPECT_FALSE(layer->isOpen()) << "the corner button closes it too";

    openPanel();
    robot->setPowered(false);
    stepSeconds(0.2);
    EXPECT_FALSE(layer->openButton()->isVisible());
    EXPECT_FALSE(layer->isOpen()) << "the link went, and the panel with it";
    EXPECT_EQ(FrameClock::shared().frameHandlerCount(), idle);
}

// Open on the world, the panel ticks only while the robot may change: from a text on the link
// until the robot has taken it and done what it says, and while it rolls. A change of a still
// robot shows in the frame it happens in (a rolling one's pose, as before, in the frame after);
// a still robot and a quiet link let the app sleep.
TEST_F(WorldPanelTest, TheWorldTicksOnlyWhileTheRobotMayChangeAndShowsEachChange) {
    const struct {
        QString model;
        const char* what;
        QString text;
        bool rolls;
    } cases[] = {
        {Globals::tarvik, "a move for one second", R"({"H":1,"N":4,"D1":3,"D2":200,"T":1})", true},
        {Globals::Quillet, "a light for 0.8 s on a still robot",
         R"({"H":2,"N":7,"D1":0,"D2":255,"D3":0,"D4":0,"T":800})", false},
    };
    FrameClock& clock = FrameClock::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(connectTo(c.model));
        WorldPanel* panel = openPanel();
        WorldView* view = panel->worldView();
        stepSeconds(3);  // what connecting left on the clock goes by
        EXPECT_FALSE(overlay->ticking());
        EXPECT_FALSE(clock.wantsEveryFrame());

        const World::Pose from = robot->state().world().pose();
        Globals::bleControl->writeCharacteristic(c.text);
        EXPECT_TRUE(overlay->ticking()) << "the text wakes it before the robot has it";
        int framesBehind = 0;
        bool lit = false;
        for (int i = 0; i < 125; ++i) {  // two seconds
            step();
            if (!view->upToDate()) ++framesBehind;
            lit = lit || robot->state().leftLight.rgb() != LampColor().rgb();
        }
        if (!c.rolls) {
            EXPECT_TRUE(lit);
            EXPECT_EQ(framesBehind, 0);
        }
        EXPECT_TRUE(view->upToDate());
        EXPECT_FALSE(overlay->ticking());
        EXPECT_FALSE(clock.wantsEveryFrame()) << "done, the app sleeps again";
        EXPECT_FALSE(robot->received().isEmpty());
        EXPECT_EQ(robot->state().leftLight.rgb(), LampColor().rgb()) << "the light has gone out again";
        if (c.model == Globals::tarvik) {
            EXPECT_GT(robot->state().y(), from.y + 10) << "it moved";
            const QPointF middle = view->worldAt(view->boundingRect().center());
            EXPECT_NEAR(middle.y(), robot->state().y(), 1e-6) << "the window followed it to its last place";
        }
        app().stop();
        AppDriver::resetState();
    }
}

TEST_F(WorldPanelTest, DrivingForwardForASecondMovesTheRobotAsFarAsItsSpeedGives) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    struct Case {
        int speed;
        double cm;
    };
    for (const Case c : {Case{255, 30.0}, Case{128, 128 / 255.0 * 30}, Case{60, 60 / 255.0 * 30}}) {
        place(0, -100, 90);
        step();
        const QPointF before = robotOnStage();
        send(QStringLiteral(R"({"H":1,"N":4,"D1":3,"D2":%1,"T":1})").arg(c.speed), 1.6);
        EXPECT_NEAR(robot->state().y() - (-100), c.cm, 0.6) << c.speed;
        EXPECT_NEAR(robot->state().x(), 0, 1e-6) << c.speed;
        EXPECT_NEAR(robot->state().heading(), 90, 1e-6);
        EXPECT_FALSE(robot->state().moving()) << "the timed move has ended";
        // The window follows the robot, so the drawn robot moved in the world, not on the stage:
        // its drawn place is where the world puts it.
        WorldView* view = panel->worldView();
        const QPointF drawn = view->worldAt(view->mapFromScene(robotOnStage()));
        EXPECT_NEAR(drawn.y(), robot->state().y(), 1e-6);
        Q_UNUSED(before);
    }
}

TEST_F(WorldPanelTest, AWallStopsTheRobotAndItsRayShowsNothingLeft) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    place(-100, 0, 180);
    send(R"({"N":2,"D1":3,"D2":255})", 4);
    const double wall = -World::arenaSide / 2 + World::bodyRadius;
    EXPECT_NEAR(robot->state().x(), wall, 0.5);
    EXPECT_NEAR(robot->state().y(), 0, 1e-6);
    EXPECT_TRUE(robot->state().moving()) << "the wheels still turn";
    stepSeconds(1);
    EXPECT_NEAR(robot->state().x(), wall, 0.5) << "it stays at the wall";
    EXPECT_EQ(panel->worldView()->shownDistanceCm(), 0);
}

TEST_F(WorldPanelTest, TheUltrasonicReplyIsTheDistanceDrawn) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    struct Pose {
        double x, y, heading;
    };
    // Towards the far wall past the track, at the box ahead, at a box at a slant, at a near wall.
    const Pose poses[] = {{0, -100, 90}, {0, 60, 90}, {20, -40, 330}, {-120, 130, 135}};
    int serial = 10;
    for (const Pose& p : poses) {
        place(p.x, p.y, p.heading);
        step();
        robot->clearLog();
        const QString serialText = QString::number(++serial);
        send(QStringLiteral(R"({"H":%1,"N":21,"D1":2})").arg(serialText));
        ASSERT_EQ(robot->replies().size(), 1);
        const QString reply = robot->replies().front();
        const int reported = reply.mid(serialText.size() + 2, reply.size() - serialText.size() - 3).toInt();
        EXPECT_EQ(reported, panel->worldView()->shownDistanceCm()) << reply.toStdString();
        EXPECT_TRUE(panel->distanceText()->text().contains(QString::number(reported)))
            << panel->distanceText()->text().toStdString();
    }
}

TEST_F(WorldPanelTest, ADragOnTheRobotMovesItWhereItFitsAndResetPutsItBack) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    WorldView* view = panel->worldView();
    const double k = view->unitsPerCm();
    const QPointF from = robotOnStage();
    app().drag(from, from + QPointF(30 * k, 0));
    EXPECT_NEAR(robot->state().x(), 30, 0.01);
    EXPECT_NEAR(robot->state().y(), -100, 0.01);

    // Into the box at (50..90, -60..-20): the robot stops where its body still fits.
    place(20, -40, 90);
    step();
    const QPointF start = robotOnStage();
    app().drag(start, start + QPointF(40 * k, 0), 20);
    EXPECT_TRUE(robot->state().world().fits(QPointF(robot->state().x(), robot->state().y())));
    EXPECT_LT(robot->state().x(), 50 - World::bodyRadius + 0.01);

    // A drag that starts away from the robot does not move it.
    const QPointF x0(robot->state().x(), robot->state().y());
    const QPointF away = robotOnStage() + QPointF(0, 40 * k);
    app().drag(away, away + QPointF(20 * k, 0));
    EXPECT_EQ(QPointF(robot->state().x(), robot->state().y()), x0);

    app().tap(panel->resetButton());
    const World::Pose home = World::startPose();
    EXPECT_EQ(robot->state().x(), home.x);
    EXPECT_EQ(robot->state().y(), home.y);
    EXPECT_EQ(robot->state().heading(), home.heading);
}

TEST_F(WorldPanelTest, TouchesReachTheSceneWhereThePanelIsNot) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    RemoteScreen* remote = screen();
    ASSERT_NE(remote, nullptr);
    Button* avoid = remote->button("avoidBtn");
    ASSERT_NE(avoid, nullptr);
    WorldPanel* panel = openPanel();
    const QPointF onAvoid = AppDriver::centreOf(avoid);
    auto sentAvoid = [&] {
        robot->clearLog();
        app().tap(onAvoid);
        stepSeconds(0.4);
        return robot->received().contains(R"({"N":3,"D1":2})");
    };

    EXPECT_FALSE(inside(app().stage()->touches().hitTest(onAvoid), overlay));
    EXPECT_TRUE(sentAvoid()) << "beside the open panel the scene gets the tap";

    // The panel dragged over the button takes the taps there while it is open ...
    const QPointF grip = titleGrip(panel);
    app().drag(grip, grip + (onAvoid - panel->mapToScene(QPointF(panel->panelWidth() / 2, 60))));
    ASSERT_TRUE(inside(app().stage()->touches().hitTest(onAvoid), panel));
    EXPECT_FALSE(sentAvoid());
    // ... and none once it is closed.
    app().tap(panel->closeButton());
    EXPECT_TRUE(sentAvoid());
}

TEST_F(WorldPanelTest, TheTitleDragsThePanelButNotOffTheScreen) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    const QPointF corner = panel->pos();
    const QPointF grip = titleGrip(panel);
    app().drag(grip, grip + QPointF(-80, 30));
    EXPECT_EQ(panel->pos(), corner + QPointF(-80, 30));
    const QPointF grip2 = titleGrip(panel);
    app().drag(grip2, grip2 + QPointF(2000, 2000));
    const QRectF title = panel->titleBar()->mapRectToScene(panel->titleBar()->boundingRect());
    EXPECT_LT(title.left(), Globals::ScreenWidth - 40);
    EXPECT_LE(title.bottom(), Globals::ScreenHeight + 1e-6);
}

TEST_F(WorldPanelTest, ThePanelOpensAgainWhereItWasDraggedToOnTheSameScreen) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    const QPointF placed = panel->pos();
    // A tap on the title moves nothing and keeps nothing.
    app().tap(titleGrip(panel));
    app().tap(panel->closeButton());
    panel = openPanel();
    EXPECT_EQ(panel->pos(), placed);

    const QPointF grip = titleGrip(panel);
    app().drag(grip, grip + QPointF(-60, 40));
    const QPointF dragged = panel->pos();
    ASSERT_NE(dragged, placed);
    app().tap(panel->closeButton());
    ASSERT_FALSE(overlay->isOpen());
    panel = openPanel();
    EXPECT_EQ(panel->pos(), dragged);
}

TEST_F(WorldPanelTest, ModesTheRobotRunsByItselfMoveItInTheWorld) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldPanel* panel = openPanel();
    send(R"({"N":3,"D1":2})");  // avoid
    EXPECT_EQ(robot->state().mode, "avoid");
    stepSeconds(3);
    EXPECT_GT(robot->state().y(), -100 + 20) << "avoid drives off by itself";
    EXPECT_FALSE(panel->modeText()->text().isEmpty());
    send(R"({"N":5})");  // stop
    EXPECT_FALSE(robot->state().moving());
    EXPECT_TRUE(panel->modeText()->text().isEmpty());
}

TEST_F(WorldPanelTest, ThePanelOpensClearOfTheRemotesControlsWhereThereIsRoom) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    RemoteScreen* remote = screen();
    ASSERT_NE(remote, nullptr);
    WorldPanel* panel = openPanel();
    const QRectF area = panel->mapRectToScene(QRectF(0, 0, panel->panelWidth(), panel->panelHeight()));
    Node* group = remote->getChildByName("joystickGroup");
    ASSERT_NE(group, nullptr);
    Node* base = group->getChildByName("holder");
    ASSERT_NE(base, nullptr);
    // Its base picture's blank edge may touch, no more.
    EXPECT_LT(area.intersected(group->mapRectToScene(base->bounds())).width(), 2) << "the joystick stays free";
    for (const char* name : {"avoidBtn", "trackingBtn", "stopBtn", "backBtn"}) {
        Button* b = remote->button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(area.intersects(b->parentItem()->mapRectToScene(b->bounds()))) << name;
    }
}

TEST_F(WorldPanelTest, ATapOnTheFloorWidensTheWindowAndAnotherNarrowsItAgain) {
    ASSERT_TRUE(connectTo(Globals::tarvik));
    WorldView* view = openPanel()->worldView();
    ASSERT_FALSE(view->wide());
    auto shownAcross = [view] { return view->worldAt(view->boundingRect().topRight()).x() - view->worldAt(QPointF(0, 0)).x(); };
    EXPECT_NEAR(shownAcross(), WorldView::closeSpanCm, 1e-6);
    const QPointF floor = robotOnStage() + QPointF(0, 30 * view->unitsPerCm());
    app().tap(floor);
    EXPECT_TRUE(view->wide());
    EXPECT_NEAR(shownAcross(), WorldView::wideSpanCm, 1e-6);
    EXPECT_EQ(robot->state().y(), -100) << "the robot stays where it is";
    // The robot is still drawn where the world has it, and a drag still takes it.
    const QPointF from = robotOnStage();
    app().drag(from, from + QPointF(20 * view->unitsPerCm(), 0));
    EXPECT_NEAR(robot->state().x(), 20, 0.01);
    EXPECT_TRUE(view->wide()) << "a drag is no tap";
    // Small as the world is drawn now, the robot is a fingertip's size to take hold of.
    EXPECT_GE(view->robotUnitsPerCm() * RobotPainter::artCm, WorldView::robotLeastUnits);
    const double x0 = robot->state().x();
    const QPointF nearBy = robotOnStage() + QPointF(0, WorldView::grabLeastUnits - 2);
    app().drag(nearBy, nearBy + QPointF(20 * view->unitsPerCm(), 0));
    EXPECT_NEAR(robot->state().x(), x0 + 20, 0.01);
    app().tap(robotOnStage() + QPointF(0, 30 * view->unitsPerCm()));
    EXPECT_FALSE(view->wide());
}
