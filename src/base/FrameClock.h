#pragma once
// The app's one clock. It advances once per display frame and drives every delayed call,
// repeating timer, tween and per-frame handler, so everything timed pauses together while the
// app is in the background. The real app advances it from a FrameTicker; tests call advance()
// by hand and never sleep.
//
// Within one advance: delayed calls that are due fire first (oldest due time first), then tweens
// step, then per-frame handlers run. Work scheduled during an advance waits for the next one, so a
// call with no delay fires in the next frame.
//
// The driver may sleep while nothing runs every frame: it then wakes for the earliest delayed
// call or when new work comes. While it sleeps, reading the time first brings it up to date, so
// work added from a touch or a radio event counts from the real moment, not from the last frame.

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class FrameClock {
public:
    using Id = quint64;
    using Callback = std::function<void()>;

    static FrameClock& shared();

    // What advances the clock in the real app (the FrameTicker).
    class Driver {
    public:
        virtual ~Driver() = default;
        // The time is about to be read: a sleeping driver moves it on with skip().
        virtual void catchUp() = 0;
        // Work was added outside a frame: a sleeping driver plans its next wake-up again.
        virtual void workAdded() = 0;
    };
    void setDriver(Driver* driver) { driver_ = driver; }
    Driver* driver() const { return driver_; }

    // Milliseconds of frame time since start; frozen while stopped.
    qint64 now() const {
        if (driver_) driver_->catchUp();
        return now_;
    }

    bool isRunning() const { return running_; }
    void start() { running_ = true; }
    void stop() { running_ = false; }

    // One frame of `ms` milliseconds; does nothing while stopped.
    void advance(qint64 ms);

    // Calls `fn` once, `seconds` after now, on a frame boundary. When `owner` is given and is
    // destroyed first, the call is dropped.
    Id callLater(double seconds, Callback fn, QObject* owner = nullptr);

    // Calls `fn` once per frame until cancelled.
    Id onFrame(Callback fn, QObject* owner = nullptr);

    // Animates a value from `from` to `to` over `seconds` with `easing`; `apply` receives each
    // new value, `done` runs once after the final value was applied.
    Id tween(double seconds, double from, double to, QEasingCurve::Type easing,
             std::function<void(double)> apply, Callback done = {}, QObject* owner = nullptr);

    void cancel(Id id);
    bool isPending(Id id) const;
    // How many per-frame handlers are registered and alive (an idle panel adds none).
    int frameHandlerCount() const;

    // A tween or a per-frame handler wants the next frame, whenever it comes.
    bool wantsEveryFrame() const;
    // The due time of the earliest delayed call, or -1 when none waits.
    qint64 nextDue() const;
    // Moves the time on by up to `ms` without a frame, never past the earliest delayed call (that
    // one fires in a frame); returns how far it moved. Does nothing while stopped.
    qint64 skip(qint64 ms);

    // Drops everything scheduled and resets the time (the driver stays): for tests.
    void reset();

private:
    enum class Kind { Call, Frame, Tween };
    struct Entry {
        Id id = 0;
        Kind kind = Kind::Call;
        qint64 due = 0;         // Call: due time; Tween: start time
        quint64 createdFrame = 0;
        double seconds = 0;
        double from = 0, to = 0;
        QEasingCurve curve;
        Callback fn;
        std::function<void(double)> apply;
        bool hasOwner = false;
        QPointer<QObject> owner;
        bool alive = true;
    };
    Id add(Entry e, QObject* owner);
    Entry* find(Id id);
    bool ownerGone(const Entry& e) const { return e.hasOwner && e.owner.isNull(); }

    qint64 now_ = 0;
    quint64 frames_ = 0;
    bool running_ = true;
    Id nextId_ = 1;
    std::vector<Entry> entries_;
    Driver* driver_ = nullptr;
    bool advancing_ = false;
};
