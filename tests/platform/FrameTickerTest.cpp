/*
 * Checks that the frame ticker wakes only when the shared frame clock has work due, and sleeps
 * otherwise. A fake alarm stands in for real time: the ticker arms it for its next wake-up, and
 * run() jumps from one ring to the next. Counted frames show the cost, and clock times noted in
 * callbacks show that sleeping delays nothing. The last test does the same with the whole app on
 * its home screen.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QObject>

#include "AppTest.h"
#include "base/FrameClock.h"
#include "base/RepeatTimer.h"
#include "display/stage/FrameTicker.h"

namespace {
// A clock and alarm whose time moves only when the test says so.
class FakeAlarm final : public FrameTicker::Alarm {
public:
    qint64 elapsedMs() const override { return t; }
    void arm(qint64 ms) override { at = t + ms; }
    void disarm() override { at = -1; }
    // Moves the time on by `ms`, ringing the alarm each time it is due on the way.
    void run(qint64 ms) {
        const qint64 end = t + ms;
        // The ring usually makes the ticker arm the alarm again, so the alarm is cleared before
        // ringing and the loop looks at the new time. Rings due after the end stay armed for the
        // next run().
        while (at >= 0 && at <= end) {
            t = at;
            at = -1;
            ring();
        }
        t = end;
    }
    // Starts away from zero, so a ticker that took the raw reading for its own time, instead of
    // the difference since its start, would fail.
    qint64 t = 1000;
    // The moment of the next ring, with -1 for an alarm that is not armed.
    qint64 at = -1;
};

struct FakeTicker {
    // The ticker owns the alarm; the plain pointer only lets a test reach it. The alarm member
    // must stay declared before the ticker, as it is needed to build it.
    FakeTicker() : alarm(new FakeAlarm), ticker(std::unique_ptr<FrameTicker::Alarm>(alarm)) {}
    FakeAlarm* alarm;
    FrameTicker ticker;
};
}  // namespace

class FrameTickerTest : public ::testing::Test {
protected:
    void SetUp() override { clock.reset(); }
    void TearDown() override { clock.reset(); }
    FrameClock& clock = FrameClock::shared();
    // Declared before the two references below, which are bound to its parts.
    FakeTicker fake;
    FrameTicker& ticker = fake.ticker;
    FakeAlarm& alarm = *fake.alarm;
};

TEST_F(FrameTickerTest, WakeUpsFollowWhatIsScheduled) {
    struct Case {
        const char* what;
        std::function<void()> schedule;
        quint64 minFrames, maxFrames;  // over the 10 s after start, the start frame included
        bool asleepAtEnd;
    };
    std::vector<std::unique_ptr<RepeatTimer>> timers;
    // The start frame counts as one. A call after 2.5 s adds one more, and a timer of 1 s adds ten
    // in 10 s, so 11. Only the per-frame handler keeps the ticker awake to the end.
    const Case cases[] = {
        {"nothing", [] {}, 1, 1, true},
        {"one delayed call", [&] { clock.callLater(2.5, [] {}); }, 2, 2, true},
        {"a repeating timer of 1 s", [&] {
             timers.push_back(std::make_unique<RepeatTimer>(1000, [] {}));
             timers.back()->start();
         }, 11, 11, true},
        {"a half-second tween", [&] { clock.tween(0.5, 0, 1, QEasingCurve::OutExpo, [](double) {}); }, 30, 34, true},
        {"a per-frame handler", [&] { clock.onFrame([] {}); }, 600, 626, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.reset();
        timers.clear();
        ticker.start();
        // The count carries on over stop and start, so each case looks at the difference.
        const quint64 before = ticker.frames();
        c.schedule();
        alarm.run(10000);
        const quint64 frames = ticker.frames() - before;
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(ticker.asleep(), c.asleepAtEnd);
        ticker.stop();
    }
}

TEST_F(FrameTickerTest, SleepingKeepsDelaysOnTime) {
    ticker.start();
    QList<qint64> fired;
    clock.callLater(0.75, [&] { fired << clock.now(); });
    clock.callLater(3.1, [&] { fired << clock.now(); });
    // Timer ticks are noted as negative times to tell them from the delayed calls in one list. The
    // timer is stopped at 1000, so no -1200 follows.
    RepeatTimer timer(400, [&] { fired << -clock.now(); });
    timer.start();
    alarm.run(1000);
    timer.stop();
    alarm.run(5000);
    EXPECT_EQ(fired, QList<qint64>({-400, 750, -800, 3100}));
}

TEST_F(FrameTickerTest, WorkAddedWhileAsleepCountsFromTheRealMoment) {
    ticker.start();
    alarm.run(5000);
    ASSERT_TRUE(ticker.asleep());
    // As a touch or a radio event would, between frames.
    EXPECT_EQ(clock.now(), 5000);
    qint64 firedAt = -1;
    clock.callLater(0.5, [&] { firedAt = clock.now(); });
    double first = -1;
    clock.tween(1.0, 0, 100, QEasingCurve::Linear, [&](double v) {
        // Keeps the first value only. Of a 1 s tween, less than 5 means that it began under 50 ms
        // earlier.
        if (first < 0) first = v;
    });
    alarm.run(2000);
    EXPECT_GE(firedAt, 5500);  // on the first frame at or after its time: the tween runs frames
    EXPECT_LT(firedAt, 5500 + FrameTicker::kFrameMs);
    EXPECT_LT(first, 5.0);  // the tween starts now, not at the last frame 5 s ago
    EXPECT_TRUE(ticker.asleep());
}

TEST_F(FrameTickerTest, WorkThatReschedulesItselfRunsAtTheFrameRate) {
    ticker.start();
    int runs = 0;
    // The function captures itself by reference and so must outlive the run. Each call waits for
    // the next frame, which keeps the count near 60 in a second.
    std::function<void()> again = [&] {
        ++runs;
        clock.callLater(0, again);
    };
    clock.callLater(0, again);
    alarm.run(1000);
    EXPECT_GE(runs, 60);
    EXPECT_LE(runs, 64);
}

TEST_F(FrameTickerTest, InputWakesASleepingTickerForOneFrame) {
    ticker.start();
    alarm.run(3000);
    ASSERT_TRUE(ticker.asleep());
    const quint64 before = ticker.frames();
    QObject target;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The target has no tie to the ticker, so the ticker must notice input anywhere in the
    // program. The frame itself comes with the next ring, not inside this call.
    QCoreApplication::sendEvent(&target, &press);
    EXPECT_FALSE(ticker.asleep());
    alarm.run(3000);
    EXPECT_EQ(ticker.frames(), before + 1);
    EXPECT_TRUE(ticker.asleep());
}

TEST_F(FrameTickerTest, StoppedTickerNeitherWakesNorCountsTheTimeStopped) {
    ticker.start();
    qint64 firedAt = -1;
    clock.callLater(1.0, [&] { firedAt = clock.now(); });
    alarm.run(400);
    ticker.stop();
    const quint64 frames = ticker.frames();
    alarm.run(60000);
    EXPECT_EQ(ticker.frames(), frames);
    EXPECT_EQ(firedAt, -1);
    EXPECT_EQ(clock.now(), 400);
    ticker.start();
    // 400 ms had passed before the stop, so 599 more make 999 and the last one completes the
    // second. The minute spent stopped does not count.
    alarm.run(599);
    EXPECT_EQ(firedAt, -1);
    alarm.run(1);
    EXPECT_EQ(firedAt, 1000);
}

// The whole app on its first scene with nothing touched: no wake-ups at all once it settled.
class StillScreenTest : public AppTest {};

TEST_F(StillScreenTest, HomeScreenCostsNoWakeUps) {
    startApp();
    // Drives the same shared clock the app schedules its work on, so anything still animating on
    // the scene would show up as frames.
    FakeTicker fake;
    fake.ticker.start();
    fake.alarm->run(5000);  // whatever the first scene still animates
    const quint64 settled = fake.ticker.frames();
    fake.alarm->run(10000);
    EXPECT_EQ(fake.ticker.frames(), settled);
    EXPECT_TRUE(fake.ticker.asleep());
    fake.ticker.stop();
}
