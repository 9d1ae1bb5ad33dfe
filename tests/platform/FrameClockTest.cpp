/*
 * Moves the shared frame clock by hand and checks when delayed calls, tweens, frame handlers and
 * repeating timers run. Time passes only through advance(), given in milliseconds, while delays
 * and tween lengths are in seconds. Due work runs inside that call, so results can be read
 * straight afterwards.
 */
#include <gtest/gtest.h>

#include "base/FrameClock.h"
#include "base/RepeatTimer.h"

class FrameClockTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process, so it is reset on both sides of a test to keep
    // leftover work out.
    void SetUp() override { clock.reset(); }
    void TearDown() override { clock.reset(); }
    FrameClock& clock = FrameClock::shared();
};

// Frames fall at 16, 32, 48, 64 and 80. A delay of 0 fires at 16, and 60 ms has to wait for 64.
TEST_F(FrameClockTest, DelayedCallsFireOnTheFirstFrameAtOrAfterTheirTime) {
    QList<qint64> fired;
    clock.callLater(0.06, [&] { fired << clock.now(); });
    clock.callLater(0, [&] { fired << clock.now(); });
    for (int i = 0; i < 5; ++i) clock.advance(16);
    EXPECT_EQ(fired, QList<qint64>({16, 64}));
}

// Without this rule, work that schedules itself with no delay would keep a single frame from
// ending.
TEST_F(FrameClockTest, WorkScheduledDuringAFrameWaitsForTheNext) {
    int calls = 0;
    clock.callLater(0, [&] { clock.callLater(0, [&] { ++calls; }); });
    clock.advance(16);
    EXPECT_EQ(calls, 0);
    clock.advance(16);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameClockTest, StoppedClockFreezesEverythingTimed) {
    int calls = 0, frames = 0;
    double value = 0;
    clock.callLater(0.1, [&] { ++calls; });
    clock.onFrame([&] { ++frames; });
    clock.tween(0.5, 0, 100, QEasingCurve::Linear, [&](double v) { value = v; });
    clock.advance(50);
    const double before = value;
    clock.stop();
    for (int i = 0; i < 100; ++i) clock.advance(16);
    EXPECT_EQ(clock.now(), 50);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(frames, 1);
    EXPECT_DOUBLE_EQ(value, before);
    clock.start();
    // The 100 frames while stopped count for nothing: the time goes from 50 to 110, which passes
    // the call due at 100.
    clock.advance(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frames, 2);
}

TEST_F(FrameClockTest, TweensEaseOutAndEndExactlyOnTheTargetThenCallBack) {
    QList<double> values;
    int done = 0;
    clock.tween(0.5, 0, 100, QEasingCurve::OutExpo, [&](double v) { values << v; }, [&] { ++done; });
    // 40 frames make 640 ms, enough to run past the 500 ms of the tween and show that it ends once
    // and stays ended.
    for (int i = 0; i < 40; ++i) clock.advance(16);
    ASSERT_FALSE(values.isEmpty());
    ASSERT_GE(values.size(), 7);
    EXPECT_GT(values[6], 70);  // exponential ease-out: most of the way within the first quarter
    EXPECT_DOUBLE_EQ(values.last(), 100);
    EXPECT_EQ(done, 1);
    for (int i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
}

TEST_F(FrameClockTest, OwnerDestroyedDropsItsWork) {
    int calls = 0;
    auto* owner = new QObject;
    // The owner given last ties the call to that object's life.
    clock.callLater(0.01, [&] { ++calls; }, owner);
    delete owner;
    clock.advance(16);
    EXPECT_EQ(calls, 0);
}

TEST_F(FrameClockTest, RepeatTimerKeepsItsRhythmAndStops) {
    QList<qint64> ticks;
    RepeatTimer timer(120, [&] { ticks << clock.now(); });
    timer.start();
    timer.start();  // starting a running timer changes nothing
    for (int i = 0; i < 25; ++i) clock.advance(16);  // 400 ms
    // Due times stay at multiples of 120: 120 fires at 128, 240 at 240 and 360 at 368. Counting
    // from the last tick instead would move the second one to 256.
    EXPECT_EQ(ticks, QList<qint64>({128, 240, 368}));
    timer.stop();
    for (int i = 0; i < 25; ++i) clock.advance(16);
    EXPECT_EQ(ticks.size(), 3);
}
