#pragma once
// Reads a touch screen's events on the view into the touch router. The first finger down drives
// until every finger is up again; a finger put down meanwhile is ignored. The mouse events Qt
// makes from touches are dropped, so that no touch is handled twice, except for a touch that
// began on a widget in the scene (a text input): that one is Qt's, and it reaches the widget
// through those very mouse events. Mouse events from a real mouse are not this reader's.

#include <QPointF>

class QEvent;
class QGraphicsView;
class TouchRouter;

class TouchEventReader {
public:
    enum class Verdict {
        NotMine,  // not a touch: the caller goes on with it
        Taken,    // handled here: the event stops
        PassOn,   // left to Qt (the view, the scene, its widgets)
    };

    // Makes the view's viewport take touch events.
    TouchEventReader(QGraphicsView* view, TouchRouter& router);

    Verdict read(QEvent* event);

private:
    Verdict readTouch(QEvent* event);
    bool widgetAt(QPointF scenePoint) const;

    QGraphicsView* view_;
    TouchRouter& router_;
    int driver_ = -1;  // the id of the finger that drives, -1 for none
    QPointF last_;     // where it was last, in stage units
    bool onWidget_ = false;
};
