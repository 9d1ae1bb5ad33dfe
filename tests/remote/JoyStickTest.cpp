/*
 * Puts a JoyStick on a bare stage and checks the knob's place, the readings taken from it and the
 * callbacks. A press on the knob sets an anchor, and later moves shift the knob by the finger's
 * distance from that anchor, up to the rim; angle, distance and level follow from the resulting
 * offset. Moves also produce ticks, spaced by the shared FrameClock, which the tests advance by
 * hand. Letting go sends the knob home and runs the release callback.
 */
#include <QPixmap>
#include <cmath>
#include <memory>

#include "AppTest.h"
#include "base/FrameClock.h"
#include "display/stage/Image.h"
#include "display/stage/Stage.h"
#include "screens/remote/JoyStick.h"

namespace {
Texture square(int side) {
    QPixmap p(side, side);
    p.fill(Qt::blue);
    return Texture{p, 1};
}
}  // namespace

// A base of 150 units and a knob of 60 in a container at (100, 100) on a bare stage; touches go
// through the stage's real touch router.
class JoyStickTest : public CleanStateTest {
protected:
    // Half the base's 150 units. It serves both as the centre's coordinate inside the container
    // and as the farthest the knob may travel.
    static constexpr qreal R = 75;

    void SetUp() override {
        CleanStateTest::SetUp();
        stage = std::make_unique<Stage>(QSizeF(667, 375), 1);
        container = new Node(stage->appLayer());
        container->setXY(100, 100);
        holder = new Image(square(150), container);
        stick = new Image(square(60), container);
        // The first callback counts releases, the second records drag ticks. Speed and time are
        // stored inside the tick because the readings change again right after it.
        joy = new JoyStick(holder, stick, [this] { ++releases; }, [this] {
            ++ticks;
            tickSpeeds << joy->speed();
            tickTimes << FrameClock::shared().now();
        });
    }
    void TearDown() override {
        // Deleted before the stage, while the images it works on still exist.
        delete joy;
        stage.reset();
        CleanStateTest::TearDown();
    }

    // Worked out at each call, so it follows the container's scale: 100 + 75 = 175 at scale 1, but
    // 100 + 75 * 0.8 = 160 at 0.8.
    QPointF home() const { return container->localToGlobal(QPointF(R, R)); }
    // The knob's position is that of its centre, so the offset is (0, 0) at home.
    QPointF knobOffset() const { return stick->pos() - QPointF(R, R); }
    void press(QPointF p) { stage->touches().press(p); }
    void move(QPointF p) { stage->touches().move(p); }
    void release(QPointF p) { stage->touches().release(p); }
    static void wait(qint64 ms) { FrameClock::shared().advance(ms); }

    std::unique_ptr<Stage> stage;
    Node* container = nullptr;
    Image* holder = nullptr;
    Image* stick = nullptr;
    JoyStick* joy = nullptr;
    int releases = 0;
    int ticks = 0;
    QList<unsigned> tickSpeeds;
    QList<qint64> tickTimes;
};

TEST_F(JoyStickTest, AtHomeItReadsNothing) {
    EXPECT_EQ(stick->pos(), QPointF(R, R));
    EXPECT_EQ(joy->getAngle(), 0);
    EXPECT_EQ(joy->getDisTance(), 0);
    EXPECT_EQ(joy->speed(), 0u);
    EXPECT_FALSE(joy->touched());
    EXPECT_FALSE(holder->touchable()) << "the base never takes touches";
}

TEST_F(JoyStickTest, TheTouchAnchorsWhereItBeginsSoTheKnobDoesNotJump) {
    const QPointF offCentre = home() + QPointF(12, -9);  // still on the knob
    press(offCentre);
    EXPECT_EQ(stick->pos(), QPointF(R, R));
    EXPECT_FALSE(joy->touched()) << "a finger resting on the knob at home reads as not touched";
    // The knob moves by the finger's 30 units from where it pressed, not to the 42 units it now
    // lies right of the centre.
    move(offCentre + QPointF(30, 0));
    EXPECT_EQ(knobOffset(), QPointF(30, 0));
    EXPECT_TRUE(joy->touched());
    EXPECT_EQ(joy->speed(), 4u);  // 30 / 75 * 10
}

TEST_F(JoyStickTest, ReadingsFollowTheKnobAndClampToTheRim) {
    struct Case {
        const char* what;
        QPointF drag;
        int angle;
        QPointF knob;  // expected offset from the centre
        // Both are accepted on the rim because rounding can leave the distance a hair below R, and
        // cutting 9.99 gives 9.
        int level;     // -1: on the rim, 9 or 10
    };
    const Case cases[] = {
        {"right", {40, 0}, 0, {40, 0}, 5},
        {"below", {0, 40}, 90, {0, 40}, 5},
        {"above", {0, -40}, -90, {0, -40}, 5},
        {"left", {-40, 0}, 180, {-40, 0}, 5},
        {"far right stops on the rim", {2 * R, 0}, 0, {R, 0}, -1},
        {"far above stops on the rim", {0, -2 * R}, -90, {0, -R}, -1},
        {"far left stops on the rim", {-2 * R, 0}, 180, {-R, 0}, -1},
        {"far down-left keeps the direction", {-2 * R, 2 * R}, 135, {-R / std::sqrt(2.0), R / std::sqrt(2.0)}, -1},
        {"-44.7 degrees truncates toward zero", {50 * std::cos(-44.7 * M_PI / 180), 50 * std::sin(-44.7 * M_PI / 180)},
         -44, {50 * std::cos(-44.7 * M_PI / 180), 50 * std::sin(-44.7 * M_PI / 180)}, 6},
        {"22.9 degrees reads 22", {50 * std::cos(22.9 * M_PI / 180), 50 * std::sin(22.9 * M_PI / 180)}, 22,
         {50 * std::cos(22.9 * M_PI / 180), 50 * std::sin(22.9 * M_PI / 180)}, 6},
    };
    for (const Case& c : cases) {
        press(home());
        move(home() + c.drag);
        EXPECT_EQ(joy->getAngle(), c.angle) << c.what;
        // The tolerance covers the rounding of sines and cosines when a long drag is pulled back
        // to the rim.
        EXPECT_NEAR(knobOffset().x(), c.knob.x(), 1e-9) << c.what;
        EXPECT_NEAR(knobOffset().y(), c.knob.y(), 1e-9) << c.what;
        EXPECT_NEAR(joy->getDisTance(), std::hypot(c.knob.x(), c.knob.y()), 1e-9) << c.what;
        if (c.level >= 0) {
            EXPECT_EQ(joy->speed(), unsigned(c.level)) << c.what;
        } else {
            EXPECT_GE(joy->speed(), 9u) << c.what;
            EXPECT_LE(joy->speed(), 10u) << c.what;
        }
        // Sends the knob home, or the next row's press on the centre would miss a knob resting on
        // the rim.
        release(home() + c.drag);
    }
}

TEST_F(JoyStickTest, DragTicksComeAtMostEvery100MsAndOnlyOnMoves) {
    press(home());
    // Moves fall at 30, 60, 90 and 120 ms; the first one more than 100 ms after the press ticks.
    // From 120 the count starts anew: 210 is 90 ms later and too early, 240 ticks. At 120 the knob
    // goes to 20 units, but the tick still sees 15, level 2; at 240 it sees 35, level 4.
    for (int i = 1; i <= 8; ++i) {
        wait(30);
        move(home() + QPointF(0, -5.0 * i));
    }
    EXPECT_EQ(tickTimes, QList<qint64>({120, 240})) << "the begin never ticks";
    // The tick runs before the readings of its own event: it sees the level of the move before.
    EXPECT_EQ(tickSpeeds, QList<unsigned>({unsigned(15 / R * 10), unsigned(35 / R * 10)}));
    wait(500);
    EXPECT_EQ(ticks, 2) << "a finger held still produces no ticks";
    // Time alone does not tick, so the limit has long run out and the move below need not wait
    // another 100 ms.
    wait(1);
    move(home() + QPointF(0, -45));
    EXPECT_EQ(ticks, 3) << "the next move after a pause ticks at once";
    release(home() + QPointF(0, -45));
}

TEST_F(JoyStickTest, LettingGoCallsBackOnceAndClearsEverything) {
    press(home());
    move(home() + QPointF(60, 0));
    // Dragging must not count as a release, even with the knob far from the centre.
    EXPECT_EQ(releases, 0);
    release(home() + QPointF(60, 0));
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(stick->pos(), QPointF(R, R));
    EXPECT_EQ(joy->speed(), 0u);
    EXPECT_EQ(joy->velocityX(), 0);
    EXPECT_EQ(joy->velocityY(), 0);
    EXPECT_FALSE(joy->touched());
}

TEST_F(JoyStickTest, TouchedClearsWhileTheKnobSitsOnTheCentre) {
    press(home());
    move(home() + QPointF(20, 20));
    EXPECT_TRUE(joy->touched());
    // Velocity is the offset as a share of R, here 20 / 75 or about 0.27.
    EXPECT_NEAR(joy->velocityX(), 20 / R, 1e-12);
    move(home());
    // touched follows the knob's offset and not the finger, which is still down here.
    EXPECT_FALSE(joy->touched());
    EXPECT_EQ(joy->getAngle(), 0);
    release(home());
}

TEST_F(JoyStickTest, DisplacementIsAppliedUnscaledInAScaledContainer) {
    // Set before the press, since home() has to give the knob's scaled place. The 40 units of drag
    // then show as 40 * 0.8 = 32 on the screen.
    container->setScaleXY(0.8);
    press(home());
    move(home() + QPointF(40, 0));
    EXPECT_EQ(knobOffset(), QPointF(40, 0)) << "screen units move the knob by as many container units";
    release(home() + QPointF(40, 0));
}

TEST_F(JoyStickTest, ProgramSteeringFromTheCentreWithoutTouches) {
    // Puts the anchor on the centre and takes the knob away from touches, so that moveJoystick can
    // steer it alone; resetStick below gives it back.
    joy->resetpivotPoint();
    EXPECT_FALSE(stick->touchable());
    // The anchor is the centre, so a point is an offset from the centre in container units.
    joy->moveJoystick(R + 10, R - 20);
    EXPECT_EQ(knobOffset(), QPointF(10, -20));
    // 300 units to the left is four times R, so the offset is shortened to 75 with its direction
    // kept.
    joy->moveJoystick(R - 300, R);
    EXPECT_NEAR(joy->getDisTance(), R, 1e-9);
    EXPECT_EQ(joy->getAngle(), 180) << "pulled back onto the rim toward the left";
    joy->resetStick();
    EXPECT_TRUE(stick->touchable());
    EXPECT_EQ(stick->pos(), QPointF(R, R));
}

TEST_F(JoyStickTest, DeactivatedItIgnoresTouchesUntilActivated) {
    press(home());
    move(home() + QPointF(30, 0));
    // Called in the middle of a drag: the knob goes home at once, and the finger's later release
    // must not reach the callback.
    joy->deactivate();
    EXPECT_EQ(stick->pos(), QPointF(R, R));
    EXPECT_EQ(releases, 0) << "deactivate puts the knob back without the release callback";
    release(home() + QPointF(30, 0));
    EXPECT_EQ(releases, 0);
    press(home());
    move(home() + QPointF(30, 0));
    EXPECT_EQ(stick->pos(), QPointF(R, R));
    release(home() + QPointF(30, 0));
    joy->activate();
    // If the second call added a second listener, the one release below would count twice.
    joy->activate();
    press(home());
    move(home() + QPointF(30, 0));
    release(home() + QPointF(30, 0));
    EXPECT_EQ(releases, 1) << "activating twice listens once";
}

TEST_F(JoyStickTest, ChangeSkinTakesNewImagesInTheOldPlaces) {
    // QPointer turns null when its object is destroyed, so the old images can be checked without
    // touching freed memory.
    QPointer<Image> oldHolder = holder, oldStick = stick;
    auto* newHolder = new Image(square(100));
    auto* newStick = new Image(square(40));
    joy->changeSkin(newHolder, newStick);
    // Runs the pending deletions; before that the old images may still exist.
    AppDriver::flushDeletes();
    EXPECT_TRUE(oldHolder.isNull());
    EXPECT_TRUE(oldStick.isNull());
    EXPECT_EQ(newHolder->parentNode(), container);
    EXPECT_EQ(newStick->parentNode(), container);
    // The centre now comes from the new base: half of 100 is 50, which is also the new rim.
    EXPECT_EQ(newStick->pos(), QPointF(50, 50));
    // knobOffset() and the tests read the fixture's pointer, which would otherwise still name the
    // deleted knob.
    stick = newStick;
    const QPointF centre = container->localToGlobal(QPointF(50, 50));
    press(centre);
    // 200 units down is cut to 50, and 50 / 50 * 10 gives the full level 10.
    move(centre + QPointF(0, 200));
    EXPECT_EQ(joy->getDisTance(), 50);
    EXPECT_EQ(joy->speed(), 10u);
    release(centre);
    EXPECT_EQ(releases, 1);
}

TEST_F(JoyStickTest, HeldFromTheFirstTouchUntilTheFingerLetsGo) {
    QList<bool> told;
    QList<QPointF> knobWhenTold;
    // Stores the knob's offset at the moment of the call, which is how the order is checked: the
    // knob goes home first, then held false is told.
    joy->heldChanged = [&](bool held) {
        told << held;
        knobWhenTold << knobOffset();
    };
    press(home());
    EXPECT_TRUE(joy->held());
    EXPECT_FALSE(joy->touched()) << "held, though the knob has not left the centre";
    move(home() + QPointF(30, 0));
    move(home());
    move(home() + QPointF(0, 30));
    EXPECT_TRUE(joy->held()) << "back on the centre is still held";
    release(home() + QPointF(0, 30));
    EXPECT_FALSE(joy->held());
    EXPECT_EQ(told, QList<bool>({true, false})) << "once each way, however the finger moves";
    EXPECT_EQ(knobWhenTold.last(), QPointF(0, 0)) << "told after the knob went home";

    // A knob that stops listening under the finger is no longer held, and says nothing.
    press(home());
    move(home() + QPointF(30, 0));
    // Three entries at the end, not four: the second press added true, while deactivating clears
    // held without a call. Code that relies on heldChanged has to ask held() after a deactivate.
    joy->deactivate();
    EXPECT_FALSE(joy->held());
    EXPECT_EQ(told, QList<bool>({true, false, true}));
}
