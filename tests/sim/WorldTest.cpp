// The robots' little world: what the sensors read from a pose, and how the wheels move it.
#include <gtest/gtest.h>

#include "link/robots/World.h"

namespace {
World at(double x, double y, double heading) {
    World w;
    w.place(World::Pose{x, y, heading});
    return w;
}
}  // namespace

TEST(WorldTest, TheFrontSensorMeasuresToTheNearestWallOrBoxAhead) {
    const struct {
        const char* what;
        World::Pose pose;
        double distance;
    } cases[] = {
        {"the start faces the box beyond the track's bend", World::startPose(), 100 - (-100 + 6)},
        {"backward to the near wall", {0, -100, 270}, 150 - (100 + 6)},
        {"across the arena between the boxes", {0, 0, 0}, 150 - 6},
        {"the box right of the start", {0, -40, 0}, 50 - 6},
        {"into a box's side at an angle", {40, -80, 45}, 22.2843},
        {"into a box's face", {20, -30, 0}, 50 - 26},
        {"just past a box's edge", {0, -18, 0}, 150 - 6},
        {"touching the box", {0, 94, 90}, 0},
    };
    for (const auto& c : cases) {
        World w;
        w.place(c.pose);
        EXPECT_NEAR(w.distanceAhead(), c.distance, 1e-3) << c.what;
    }
}

TEST(WorldTest, TheLineIsAClosedTrackOfTapeThreeCentimetresWide) {
    const World w;
    const struct {
        QPointF p;
        bool dark;
    } cases[] = {
        {{0, -50}, true},
        {{1.5, -50}, true},
        {{-2, -50}, false},
        {{-30, 70}, true},    // a corner
        {{-15, 55}, true},    // on the cut corner
        {{-120, 0}, true},    // the far side
        {{-60, 0}, false},    // inside the loop
        {{0, 60}, false},     // beyond the bend
        {{-15, -125}, true},  // the last piece back to the start
    };
    for (const auto& c : cases) EXPECT_EQ(w.onLine(c.p), c.dark) << c.p.x() << "," << c.p.y();

    // Sensors beside the centre see the line as the robot drifts off it to the right.
    const World onIt = World();
    EXPECT_TRUE(onIt.seesLine(0));
    EXPECT_FALSE(onIt.seesLine(-2));
    const World right = at(2, -50, 90);
    EXPECT_TRUE(right.seesLine(-2));
    EXPECT_FALSE(right.seesLine(0));
    EXPECT_FALSE(right.seesLine(2));
}

TEST(WorldTest, WheelsMoveThePose) {
    World straight;
    straight.drive(30, 30, 2);
    EXPECT_NEAR(straight.pose().x, 0, 1e-9);
    EXPECT_NEAR(straight.pose().y, -100 + 60, 1e-9);
    EXPECT_NEAR(straight.pose().heading, 90, 1e-9);

    // Opposite wheels turn on the spot: 2 × 6 / 12 = 1 radian per second, counter-clockwise.
    World spin = at(0, 0, 0);
    spin.drive(-6, 6, M_PI / 2);
    EXPECT_NEAR(spin.pose().x, 0, 1e-9);
    EXPECT_NEAR(spin.pose().y, 0, 1e-9);
    EXPECT_NEAR(spin.pose().heading, 90, 1e-6);

    // A quarter circle to the left around a point 12 cm to the left.
    World arc = at(0, 0, 90);
    arc.drive(6, 18, M_PI / 2);
    EXPECT_NEAR(arc.pose().x, -12, 1e-6);
    EXPECT_NEAR(arc.pose().y, 12, 1e-6);
    EXPECT_NEAR(arc.pose().heading, 180, 1e-6);
}

TEST(WorldTest, WallsAndBoxesStopTheBody) {
    World intoBox;
    intoBox.drive(30, 30, 20);
    EXPECT_NEAR(intoBox.pose().y, 100 - World::bodyRadius, 0.5) << "stopped at the box, not through it";
    EXPECT_LT(intoBox.distanceAhead(), 0.5);

    // Driving at a wall at an angle, the body slides along it.
    World slide = at(-100, 120, 60);
    slide.drive(30, 30, 10);
    EXPECT_NEAR(slide.pose().y, 150 - World::bodyRadius, 0.5);
    EXPECT_GT(slide.pose().x, -60);

    // A long gap in one call moves in small steps, so it cannot jump over a box.
    World jump = at(0, 80, 90);
    jump.drive(255, 255, 1);
    EXPECT_LT(jump.pose().y, 100);
}

TEST(WorldTest, APickedUpRobotTurnsItsWheelsInTheAir) {
    World w;
    w.pickedUp = true;
    w.drive(30, 30, 2);
    EXPECT_EQ(w.pose().y, World::startPose().y);
}

TEST(WorldTest, ItIsBrighterNearTheLamp) {
    EXPECT_GT(at(110, -110, 0).lightLevel(), at(0, 0, 0).lightLevel());
    EXPECT_GT(at(0, 0, 0).lightLevel(), at(-140, 140, 0).lightLevel());
    EXPECT_EQ(at(120, -120, 0).lightLevel(), 100);
}
