/*
 * Recovers a touch from an event's payload, without copying.
 */
#include "display/stage/Touch.h"

#include "base/Event.h"

const Touch* Touch::of(const Event& event) {
    if (event.type != EVENT) return nullptr;
    // Points into the event's own data, so valid only while that lives.
    return static_cast<const Touch*>(event.data.constData());
}
