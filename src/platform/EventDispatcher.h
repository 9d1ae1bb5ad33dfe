#pragma once
// Delivers named events to listeners synchronously, in the order they registered. A listener
// may add or remove listeners (itself included) while an event is delivered: removed ones are
// not called any more, added ones wait for the next event.

#include <QString>
#include <functional>
#include <vector>

#include "platform/Event.h"

class EventDispatcher {
public:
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
};
