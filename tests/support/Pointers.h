#pragma once
// The ways a journey's taps and drags can reach the app, for tests that run one journey each
// way: straight into the touch router, as mouse clicks on the shown window, as touches of one
// finger on it, or as touches while a second finger lies on the screen (put down after the
// first, moving while it moves, lifted after it). The result must be the same every way.

#include <QGraphicsView>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "TouchScreen.h"
#include "display/stage/Stage.h"
#include "tools/driver/AppDriver.h"

enum class Pointer { Direct, Mouse, Touch, SecondFinger };

inline void PrintTo(Pointer p, std::ostream* os) {
    const char* names[] = {"Direct", "Mouse", "Touch", "SecondFinger"};
    *os << names[int(p)];
}

inline std::string pointerName(const testing::TestParamInfo<Pointer>& info) {
    std::ostringstream s;
    PrintTo(info.param, &s);
    return s.str();
}

class PointerRoute {
public:
    // The screen a journey starts on: touches go to the Raspberry Pi's 7-inch display, which
    // also fits the test platform's screen (a touch outside every screen reaches no window).
    static QSize pixelsFor(Pointer p) { return touches(p) ? QSize(800, 480) : QSize(1334, 750); }
    static double dpiFor(Pointer p) { return touches(p) ? 133 : 326; }
    static bool touches(Pointer p) { return p == Pointer::Touch || p == Pointer::SecondFinger; }

    // Routes the started app's pointer `p`'s way. `stray` is where a second finger lies
    // (stage units): somewhere a tap would change what the journey checks.
    void use(AppDriver& app, Pointer p, QPointF stray = QPointF(24, 24)) {
        if (p == Pointer::Direct) return;
        if (p == Pointer::Mouse) {
            app.showView();
            return;
        }
        app.showView();
        screen_ = std::make_unique<TouchScreen>(app.stage()->view());
        QGraphicsView* view = app.stage()->view();
        const QPointF strayAt = view->mapFromScene(stray);
        TouchScreen* screen = screen_.get();
        auto first = screen->route();
        if (p == Pointer::Touch) {
            app.showView(first);
            return;
        }
        app.showView([screen, first, strayAt, n = 0](int type, QPointF at) mutable {
            first(type, at);
            if (type == QEvent::MouseButtonPress) screen->put(1, strayAt);
            else if (type == QEvent::MouseMove) screen->slide(1, strayAt + QPointF(++n % 2 ? 3 : -3, 2));
            else screen->lift(1, strayAt);
        });
    }

private:
    std::unique_ptr<TouchScreen> screen_;
};
