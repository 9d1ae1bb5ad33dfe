#pragma once
// Delivers named events to listeners synchronously, in the order they registered. A listener
// may add or remove listeners (itself included) while an event is delivered: removed ones are
// not called any more, added ones wait for the next event. A listener may also destroy the
// dispatcher's owner (a block dropped into the bin by its own touch): delivery then ends there.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "base/Event.h"

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() { *alive_ = false; }

    using ListenerId = quint64;
    using Listener = std::function<void(Event&)>;

    ListenerId addEventListener(const QString& type, Listener listener);
    void removeEventListener(ListenerId id);
    // Removes every listener of `type`, or every listener at all when `type` is empty.
    void removeEventListeners(const QString& type = QString());
    bool hasEventListener(const QString& type) const;

    // Runs this dispatcher's listeners for the event (no bubbling here).
    void deliver(Event& event);
    void dispatchEventWith(const QString& type, const QVariant& data = {});

private:
    struct Entry {
        ListenerId id;
        QString type;
        Listener fn;
        bool alive;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
    // Shared with every delivery under way, which stops touching a dispatcher that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
