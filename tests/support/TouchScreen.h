#pragma once
// Fingers on a touch screen over the shown view: real touch sequences (QTest::touchEvent on the
// view's viewport, from a device of type TouchScreen), delivered at once, as the platform
// delivers them. `route()` makes the app driver's press, move and release (and the gestures
// built on them) arrive as the first finger; `put`, `slide` and `lift` move other fingers
// meanwhile. Fingers still down are sent along as stationary, as the platform does.

#include <QGraphicsView>
#include <QPointingDevice>
#include <QSet>
#include <QTest>

#include "tools/driver/AppDriver.h"

class TouchScreen {
public:
    explicit TouchScreen(QGraphicsView* view) : viewport_(view->viewport()) {}

    static QPointingDevice* device() {
        static QPointingDevice* screen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        return screen;
    }

    AppDriver::PointerRoute route() {
        return [this](int type, QPointF at) {
            if (type == QEvent::MouseButtonPress) put(0, at);
            else if (type == QEvent::MouseMove) slide(0, at);
            else lift(0, at);
        };
    }

    void put(int finger, QPointF at) { send(finger, at, Put); }
    void slide(int finger, QPointF at) {
        if (down_.contains(finger)) send(finger, at, Slide);
    }
    void lift(int finger, QPointF at) {
        if (down_.contains(finger)) send(finger, at, Lift);
    }

private:
    enum Kind { Put, Slide, Lift };
    void send(int finger, QPointF at, Kind kind) {
        auto seq = QTest::touchEvent(viewport_, device(), false);
        for (int other : std::as_const(down_))
            if (other != finger) seq.stationary(other);
        const QPoint p = at.toPoint();
        if (kind == Put) seq.press(finger, p, viewport_);
        else if (kind == Slide) seq.move(finger, p, viewport_);
        else seq.release(finger, p, viewport_);
        seq.commit(false);
        if (kind == Put) down_.insert(finger);
        if (kind == Lift) down_.remove(finger);
    }

    QWidget* viewport_;
    QSet<int> down_;
};
