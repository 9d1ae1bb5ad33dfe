#pragma once
// The app's one clock. It advances once per display frame and drives every delayed call,
// repeating timer, tween and per-frame handler, so everything timed pauses together while the
// app is in the background. The real app advances it from a FrameTicker; tests call advance()
// by hand and never sleep.
//
// Within one advance: delayed calls that are due fire first (oldest due time first), then tweens
// step, then per-frame handlers run. Work scheduled during an advance waits for the next one, so a
// call with no delay fires in the next frame.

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

    // Milliseconds of frame time since start; frozen while stopped.
    qint64 now() const { return now_; }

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

    // Drops everything scheduled and resets the time: for tests.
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
};
