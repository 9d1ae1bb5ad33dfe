#pragma once
// Drives the frame clock from a real timer while the app is active: a frame every 16 ms while
// something animates or runs every frame, otherwise asleep until the earliest delayed call, new
// work or the next input event. A still screen costs no wake-ups at all.
//
// Frames never come closer than kFrameMs apart, so work that schedules itself with no delay
// runs at the frame rate, not in a busy loop.

#include <QObject>
#include <functional>
#include <memory>

#include "base/FrameClock.h"

class FrameTicker : public QObject, private FrameClock::Driver {
    Q_OBJECT
public:
    // What the ticker waits with: a monotonic millisecond clock and one alarm. The real one is a
    // QElapsedTimer and a precise one-shot QTimer; tests give a fake whose time they move by hand.
    class Alarm {
    public:
        virtual ~Alarm() = default;
        virtual qint64 elapsedMs() const = 0;
        // Rings once, `ms` from now; replaces the alarm set before.
        virtual void arm(qint64 ms) = 0;
        virtual void disarm() = 0;
        std::function<void()> ring;
    };

    static constexpr qint64 kFrameMs = 16;

    explicit FrameTicker(QObject* parent = nullptr);
    explicit FrameTicker(std::unique_ptr<Alarm> alarm, QObject* parent = nullptr);
    ~FrameTicker() override;

    void start();  // also starts the clock
    void stop();   // also stops the clock: nothing timed advances
    bool running() const { return running_; }
    // No frame is planned for the next kFrameMs: the ticker waits for a delayed call, work or input.
    bool asleep() const { return running_ && asleep_; }
    // Frames run so far: each one is a wake-up of the app.
    quint64 frames() const { return frames_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void plan();
    qint64 untilFrameAllowed() const;
    void catchUp() override;
    void workAdded() override;

    std::unique_ptr<Alarm> alarm_;
    bool running_ = false;
    bool asleep_ = false;
    bool ticking_ = false;
    qint64 last_ = 0;        // the alarm's time that the clock's time stands for
    qint64 lastFrame_ = 0;   // the alarm's time of the last frame
    bool framed_ = false;    // a frame ran since start
    quint64 frames_ = 0;
};
