#include "display/stage/TouchEventReader.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTouchEvent>

#include "display/stage/TouchRouter.h"

namespace {
const QPointF kNowhere(-1e6, -1e6);
}  // namespace

TouchEventReader::TouchEventReader(QGraphicsView* view, TouchRouter& router) : view_(view), router_(router) {
    view_->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // The scroll area pans itself with two fingers: the stage scrolls what it shows itself,
    // and a second finger must change nothing.
    view_->viewport()->ungrabGesture(Qt::PanGesture);
}

TouchEventReader::Verdict TouchEventReader::read(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return readTouch(event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent*>(event)->source() == Qt::MouseEventNotSynthesized) return Verdict::NotMine;
        // Made from a touch: the touch itself was read, unless a widget has it.
        if (onWidget_) return Verdict::NotMine;
        event->accept();
        return Verdict::Taken;
    }
    default:
        return Verdict::NotMine;
    }
}

TouchEventReader::Verdict TouchEventReader::readTouch(QEvent* event) {
    auto* touch = static_cast<QTouchEvent*>(event);
    if (event->type() == QEvent::TouchBegin) {
        driver_ = -1;
        onWidget_ = false;
        if (touch->points().isEmpty()) return Verdict::Taken;
        const QEventPoint& first = touch->points().first();
        const QPointF p = view_->mapToScene(first.position().toPoint());
        if (widgetAt(p)) {
            // Left unaccepted, so that Qt makes the mouse events the widget understands.
            onWidget_ = true;
            event->ignore();
            return Verdict::PassOn;
        }
        driver_ = first.id();
        last_ = p;
        router_.press(p);
        event->accept();
        return Verdict::Taken;
    }
    if (onWidget_) {
        if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) onWidget_ = false;
        event->ignore();
        return Verdict::PassOn;
    }
    event->accept();
    if (driver_ < 0) return Verdict::Taken;  // the driving finger is up: the rest wait for all to be up
    for (const QEventPoint& point : touch->points()) {
        if (point.id() != driver_) continue;
        last_ = view_->mapToScene(point.position().toPoint());
        if (point.state() == QEventPoint::Released) {
            driver_ = -1;
            router_.release(last_);
        } else if (point.state() == QEventPoint::Updated) {
            router_.move(last_);
        }
    }
    if (driver_ >= 0 && event->type() == QEvent::TouchCancel) {
        // The system took the touch away (a gesture of its own, a dialog of the desktop): it
        // ends far off the stage, so that nothing takes it for a tap.
        driver_ = -1;
        router_.move(kNowhere);
        router_.release(kNowhere);
    } else if (driver_ >= 0 && event->type() == QEvent::TouchEnd) {
        driver_ = -1;
        router_.release(last_);
    }
    return Verdict::Taken;
}

bool TouchEventReader::widgetAt(QPointF scenePoint) const {
    if (!view_->scene()) return false;
    for (QGraphicsItem* item : view_->scene()->items(scenePoint))
        if (item->isWidget() && item->isVisible()) return true;
    return false;
}
