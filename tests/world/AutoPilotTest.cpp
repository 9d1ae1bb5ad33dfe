// The modes a robot runs by itself, in the robot's own world, a frame at a time.
#include <QLineF>
#include <gtest/gtest.h>

#include "link/robots/AutoPilot.h"
#include "link/robots/RobotState.h"

namespace {
// Drives a simulated robot through 16 ms frames on a clock of its own and checks where the modes
// take it, with no app or real time involved. Drive holds the robot, the pilot and that clock:
// each frame advances the robot first, then lets the pilot steer from the new state, then runs the
// test's own check. Mode and wheels are set between runs, and time carries on from one run to the
// next.
constexpr qint64 kFrame = 16;

// Distance from a point to the line track.
double toTrack(const World& world, QPointF p) {
    double best = 1e9;
    const QList<QPointF>& t = world.track();
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        const QLineF seg(t[i], t[i + 1]);
        const QPointF d = seg.p2() - seg.p1();
        const double len2 = QPointF::dotProduct(d, d);
        // The clamp keeps the nearest point on the segment instead of the endless line through it.
        // For (0,0)-(10,0) and p = (13,4), u = 130/100 becomes 1, so the distance is 5 to the end
        // point, not 4.
        const double u = std::clamp(QPointF::dotProduct(p - seg.p1(), d) / len2, 0.0, 1.0);
        const QPointF q = seg.p1() + u * d - p;
        best = std::min(best, std::hypot(q.x(), q.y()));
    }
    return best;
}

struct Drive {
    RobotState robot;
    AutoPilot pilot;
    qint64 now = 0;
    // Runs for `seconds`, calling `each` after every frame.
    template <class F>
    void forSeconds(double seconds, F each) {
        // Only whole frames run, so the clock may pass the end by up to 15 ms: 0.5 s from 0 takes
        // 32 frames and stops at 512.
        for (qint64 end = now + qint64(seconds * 1000); now < end;) {
            now += kFrame;
            robot.advanceTo(now);
            pilot.steer(robot, now);
            each();
        }
    }
    void forSeconds(double seconds) {
        forSeconds(seconds, [] {});
    }
    QPointF at() const { return {robot.x(), robot.y()}; }
};
}  // namespace

TEST(AutoPilotTest, AvoidKeepsDrivingAndTurnsAwayBeforeItTouchesAnything) {
    for (const char* mode : {"avoid", "explore"}) {
        Drive run;
        run.robot.mode = mode;
        double travelled = 0;
        QPointF last = run.at();
        QPointF windowStart = run.at();
        int frames = 0;
        run.forSeconds(60, [&] {
            travelled += QLineF(last, run.at()).length();
            last = run.at();
            if (++frames % 250 == 0) {  // every four seconds it has got somewhere
                EXPECT_GT(QLineF(windowStart, run.at()).length() + 0.0, 3.0) << mode << " stuck at frame " << frames;
                windowStart = run.at();
            }
            // Whatever the front sees, the body itself never presses on it.
            EXPECT_TRUE(run.robot.world().fits(run.at()));
        });
        // Summed path length, so driving back and forth counts too; the four-second windows above
        // are what catch a robot that circles on the spot.
        EXPECT_GT(travelled, 300) << mode;
    }
}

TEST(AutoPilotTest, TrackingFollowsTheLineRoundTheLoop) {
    Drive run;
    run.robot.mode = "tracking";
    double worst = 0, lowest = 0, leftmost = 0;
    run.forSeconds(90, [&] {
        worst = std::max(worst, toTrack(run.robot.world(), run.at()));
        lowest = std::min(lowest, run.robot.y());
        leftmost = std::min(leftmost, run.robot.x());
    });
    EXPECT_LT(worst, 8) << "never far off the line";
    EXPECT_LT(leftmost, -100) << "it got round to the far side";
    EXPECT_LT(lowest, -120) << "and along the bottom";
}

TEST(AutoPilotTest, FollowKeepsAHandsDistanceAndStandsWithNothingInRange) {
    struct Case {
        double startDistance;
        bool moves;
    };
    // Facing the left wall from the given distance (front to wall).
    for (const Case c : {Case{60, true}, Case{6, true}, Case{18, false}, Case{140, false}}) {
        Drive run;
        // At heading 180 the sensor sits sensorAhead to the left of the centre, so adding it makes
        // the gap from sensor to wall exactly startDistance.
        const double x = -World::arenaSide / 2 + World::sensorAhead + c.startDistance;
        run.robot.place(x, 0, 180, 0);
        run.robot.mode = "follow";
        run.forSeconds(8);
        const double d = run.robot.distanceAhead();
        if (c.moves) {
            EXPECT_GE(d, AutoPilot::followNearCm - 1) << c.startDistance;
            EXPECT_LE(d, AutoPilot::followFarCm + 1) << c.startDistance;
        } else {
            EXPECT_NEAR(run.robot.x(), x, 1e-9) << c.startDistance;
        }
    }
}

TEST(AutoPilotTest, ADriveCommandTakesOverAndEndsTheMode) {
    Drive run;
    run.robot.mode = "avoid";
    run.forSeconds(0.5);
    ASSERT_TRUE(run.pilot.engaged());
    run.robot.setWheels(-80, 80, run.now);  // the user steers
    run.forSeconds(0.1);
    EXPECT_EQ(run.robot.mode, "idle");
    EXPECT_EQ(run.robot.leftSpeed(), -80);
    EXPECT_EQ(run.robot.rightSpeed(), 80);
    // A mode asked for again drives again.
    run.robot.mode = "tracking";
    // No new wheel command came in between, so the earlier one must not end this mode as well.
    run.forSeconds(0.1);
    EXPECT_TRUE(run.pilot.engaged());
}
