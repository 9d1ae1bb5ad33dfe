/*
 * Keeps all timed work in one vector of entries and runs it from advance(). The three ways to
 * schedule fill an Entry and pass it to add(), which stamps it with an id and the current frame
 * number; advance() then runs only entries stamped with an earlier frame. Callbacks may schedule
 * or cancel work while they run, so advance() collects ids first and finds each entry again before
 * using it. Cancelling only marks an entry dead, and the end of the next frame erases it.
 */
#include "base/FrameClock.h"

#include <QScopedValueRollback>
#include <algorithm>

FrameClock& FrameClock::shared() {
    static FrameClock clock;
    return clock;
}

FrameClock::Id FrameClock::add(Entry e, QObject* owner) {
    e.id = nextId_++;
    e.createdFrame = frames_;
    // A QPointer turns null when its object dies, so this flag is what tells a dead owner from no
    // owner at all.
    e.hasOwner = owner != nullptr;
    e.owner = owner;
    entries_.push_back(std::move(e));
    const Id id = entries_.back().id;
    if (driver_ && !advancing_) driver_->workAdded();
    return id;
}

FrameClock::Id FrameClock::callLater(double seconds, Callback fn, QObject* owner) {
    Entry e;
    e.kind = Kind::Call;
    // Adding 0.5 rounds to the nearest millisecond: 0.0166 s is 16.6 ms and becomes 17. A negative
    // delay counts as none.
    e.due = now() + qint64(std::max(0.0, seconds) * 1000.0 + 0.5);
    e.fn = std::move(fn);
    return add(std::move(e), owner);
}

FrameClock::Id FrameClock::onFrame(Callback fn, QObject* owner) {
    Entry e;
    e.kind = Kind::Frame;
    e.fn = std::move(fn);
    return add(std::move(e), owner);
}

FrameClock::Id FrameClock::tween(double seconds, double from, double to, QEasingCurve::Type easing,
                                 std::function<void(double)> apply, Callback done, QObject* owner) {
    Entry e;
    e.kind = Kind::Tween;
    e.due = now();
    e.seconds = std::max(0.0, seconds);
    e.from = from;
    e.to = to;
    e.curve = QEasingCurve(easing);
    e.apply = std::move(apply);
    e.fn = std::move(done);
    return add(std::move(e), owner);
}

FrameClock::Entry* FrameClock::find(Id id) {
    for (Entry& e : entries_)
        if (e.id == id && e.alive) return &e;
    return nullptr;
}

void FrameClock::cancel(Id id) {
    if (Entry* e = find(id)) e->alive = false;
}

int FrameClock::frameHandlerCount() const {
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [this](const Entry& e) { return e.kind == Kind::Frame && e.alive && !ownerGone(e); }));
}

bool FrameClock::isPending(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id && e.alive && !ownerGone(e); });
}

bool FrameClock::wantsEveryFrame() const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.kind != Kind::Call && e.alive && !ownerGone(e);
    });
}

qint64 FrameClock::nextDue() const {
    qint64 due = -1;
    for (const Entry& e : entries_)
        if (e.kind == Kind::Call && e.alive && !ownerGone(e) && (due < 0 || e.due < due)) due = e.due;
    return due;
}

qint64 FrameClock::skip(qint64 ms) {
    if (!running_ || ms <= 0) return 0;
    qint64 target = now_ + ms;
    const qint64 due = nextDue();
    // An overdue call holds the time where it is: at now_ 100 with a step of 50, a call due at 130
    // gives a move of 30 and one due at 90 gives 0.
    if (due >= 0) target = std::min(target, std::max(now_, due));
    const qint64 moved = target - now_;
    now_ = target;
    return moved;
}

void FrameClock::reset() {
    // nextId_ is not reset, so an id from before cannot match new work.
    entries_.clear();
    now_ = 0;
    frames_ = 0;
    running_ = true;
}

void FrameClock::advance(qint64 ms) {
    if (!running_) return;
    now_ += std::max<qint64>(0, ms);
    ++frames_;
    // Work added by the frame's own handlers is planned for by the driver after the frame.
    const QScopedValueRollback<bool> inFrame(advancing_, true);
    const quint64 frame = frames_;

    // Work created during this advance has createdFrame == frame and waits for the next one.
    auto eligible = [&](const Entry& e) { return e.alive && e.createdFrame < frame; };

    // 1. Delayed calls in due order.
    std::vector<std::pair<qint64, Id>> due;
    for (const Entry& e : entries_)
        if (e.kind == Kind::Call && eligible(e) && e.due <= now_) due.emplace_back(e.due, e.id);
    // Pairs sort by due time, then by id, so calls due at the same moment fire in the order they
    // were added.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        Entry* e = find(id);
        if (!e) continue;
        e->alive = false;
        if (ownerGone(*e)) continue;
        // Moved out before the call, since fn may add entries and so reallocate the vector under
        // e.
        Callback fn = std::move(e->fn);
        fn();
    }

    // 2. Tweens.
    std::vector<Id> ids;
    for (const Entry& e : entries_)
        if (e.kind == Kind::Tween && eligible(e)) ids.push_back(e.id);
    for (Id id : ids) {
        Entry* e = find(id);
        if (!e) continue;
        if (ownerGone(*e)) {
            e->alive = false;
            continue;
        }
        // For a tween, due is its start: started at 1000 with 0.5 s, at 1250 t is 0.5, and a
        // linear 0 to 80 gives 40. A length of 0 ends on its first step.
        const double t = e->seconds <= 0 ? 1.0 : std::min(1.0, (now_ - e->due) / (e->seconds * 1000.0));
        const double value = t >= 1.0 ? e->to : e->from + (e->to - e->from) * e->curve.valueForProgress(t);
        auto apply = e->apply;
        if (t >= 1.0) e->alive = false;
        // The end callback is taken out before apply runs, so it is still called if apply cancels
        // this tween in its last step.
        Callback done = t >= 1.0 ? std::move(e->fn) : Callback();
        if (apply) apply(value);
        if (done) done();
    }

    // 3. Per-frame handlers.
    ids.clear();
    for (const Entry& e : entries_)
        if (e.kind == Kind::Frame && eligible(e)) ids.push_back(e.id);
    for (Id id : ids) {
        Entry* e = find(id);
        if (!e) continue;
        if (ownerGone(*e)) {
            e->alive = false;
            continue;
        }
        Callback fn = e->fn;
        fn();
    }

    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return !e.alive || ownerGone(e); }),
                   entries_.end());
}
