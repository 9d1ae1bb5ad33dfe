#pragma once
// Reading touch events.

#include "base/Event.h"
#include "display/stage/Touch.h"

class TouchUtil {
public:
    // A touch event is a tap when it carries a touch whose phase is ended.
    static bool isClick(const Event& event) {
        const Touch* t = Touch::of(event);
        return t && t->phase == TouchPhase::Ended;
    }
    static const Touch* touch(const Event& event) { return Touch::of(event); }
};
