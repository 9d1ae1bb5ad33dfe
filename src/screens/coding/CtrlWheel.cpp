/*
 * Adds up Ctrl-wheel movement over the watched widget and reports it in whole notches.
 */
#include "screens/coding/CtrlWheel.h"

#include <QWheelEvent>

CtrlWheel::CtrlWheel(QObject* watched, std::function<void(int)> onTurn) : QObject(watched), onTurn_(std::move(onTurn)) {
    watched->installEventFilter(this);
}

bool CtrlWheel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
    constexpr int kNotch = 120;
    pending_ += wheel->angleDelta().y();
    // Division truncates toward zero, so either direction keeps its remainder: 80 and 80 give one
    // notch, leaving 40.
    const int notches = pending_ / kNotch;
    pending_ -= notches * kNotch;
    if (notches && onTurn_) onTurn_(notches);
    return true;
}
