#include "app/FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>

FirstPaint::FirstPaint(QWidget* widget, std::function<void()> painted, QObject* parent)
    : QObject(parent), widget_(widget), painted_(std::move(painted)) {
    if (widget_) widget_->installEventFilter(this);
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_ || event->type() != QEvent::Paint || !painted_) return false;
    // The widget draws the frame here, inside the paint the window system asked for; then the
    // frame is done.
    widget_->removeEventFilter(this);
    QCoreApplication::sendEvent(widget_, event);
    auto painted = std::move(painted_);
    painted_ = nullptr;
    painted();
    return true;
}
