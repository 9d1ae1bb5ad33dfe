/*
 * Listeners sit in one vector in the order they registered, and removal only marks an entry dead.
 * deliver() works from a list of ids taken at the start and looks each one up again before its
 * call, since a listener may add, remove or deliver again. Dead entries are erased when the
 * outermost delivery ends.
 */
#include "base/EventDispatcher.h"

#include <algorithm>

EventDispatcher::ListenerId EventDispatcher::addEventListener(const QString& type, Listener listener) {
    listeners_.push_back({nextId_, type, std::move(listener), true});
    return nextId_++;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (Entry& e : listeners_)
        if (e.id == id) e.alive = false;
}

void EventDispatcher::removeEventListeners(const QString& type) {
    for (Entry& e : listeners_)
        if (type.isEmpty() || e.type == type) e.alive = false;
}

bool EventDispatcher::hasEventListener(const QString& type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const Entry& e) { return e.alive && e.type == type; });
}

void EventDispatcher::deliver(Event& event) {
    std::vector<ListenerId> ids;
    for (const Entry& e : listeners_)
        if (e.alive && e.type == event.type) ids.push_back(e.id);
    const std::shared_ptr<bool> alive = alive_;
    ++depth_;
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.id == id; });
        if (it == listeners_.end() || !it->alive) continue;
        Listener fn = it->fn;  // the listener may remove itself while it runs
        fn(event);
        // The listener destroyed this dispatcher, so not even depth_ may be touched; the local
        // shared_ptr keeps the flag readable.
        if (!*alive) return;
    }
    --depth_;
    if (depth_ == 0)
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return !e.alive; }),
                         listeners_.end());
}

void EventDispatcher::dispatchEventWith(const QString& type, const QVariant& data) {
    Event event(type, data);
    deliver(event);
}
