/*
 * Builds the veil hidden, switches sight and touch together, and runs the tap handler when a touch
 * ends.
 */
#include "display/ui/Cover.h"

#include "display/stage/Touch.h"

Cover::Cover(qreal width, qreal height, QColor color, qreal alpha, Node* parent) : Quad(width, height, color, parent) {
    setName("cover");
    setAlpha(alpha);
    hide();
    addEventListener(Touch::EVENT, [this](Event& e) {
        const Touch* t = Touch::of(e);
        if (t && t->phase == TouchPhase::Ended && e.target == this && tap_) {
            // Runs a copy, because the handler may replace tap_ or delete the cover while it is
            // still running.
            auto handler = tap_;
            handler();
        }
    });
}

void Cover::show() {
    setVisible(true);
    setTouchable(true);
}

void Cover::hide() {
    setVisible(false);
    setTouchable(false);
}
