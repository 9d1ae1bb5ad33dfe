#include "display/stage/KeyboardRoom.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QInputMethod>
#include <algorithm>

namespace {
// Room between the field and the keyboard, in view pixels.
constexpr qreal kMargin = 12;
}  // namespace

KeyboardRoom::KeyboardRoom(QGraphicsView* view, std::function<void(qreal)> lift, QObject* parent)
    : QObject(parent), view_(view), lift_(std::move(lift)) {
    QInputMethod* im = QGuiApplication::inputMethod();
    connect(im, &QInputMethod::visibleChanged, this, &KeyboardRoom::refresh);
    connect(im, &QInputMethod::keyboardRectangleChanged, this, &KeyboardRoom::refresh);
    connect(im, &QInputMethod::cursorRectangleChanged, this, &KeyboardRoom::refresh);
}

qreal KeyboardRoom::liftFor(qreal cursorBottom, qreal keyboardTop, qreal margin) {
    return std::max<qreal>(0, cursorBottom + margin - keyboardTop);
}

void KeyboardRoom::refresh() {
    QInputMethod* im = QGuiApplication::inputMethod();
    qreal wanted = 0;
    QWidget* focus = QGuiApplication::focusObject() == view_ ? view_ : nullptr;
    if (focus && im->isVisible() && !im->keyboardRectangle().isEmpty()) {
        // Both rectangles are in the input item's coordinates (the view's), which its
        // transform maps to the window; the view's own lift is already in the cursor's.
        const QTransform toWindow = im->inputItemTransform();
        const QRectF keyboard = toWindow.mapRect(im->keyboardRectangle());
        const QRectF cursor = toWindow.mapRect(im->cursorRectangle());
        const QPointF viewInWindow = view_->mapTo(view_->window(), QPoint());
        wanted = liftFor(cursor.bottom() - viewInWindow.y() + lifted_, keyboard.top() - viewInWindow.y(), kMargin);
    }
    if (qFuzzyCompare(wanted + 1, lifted_ + 1)) return;
    lifted_ = wanted;
    const qreal scale = view_->transform().m22() > 0 ? view_->transform().m22() : 1;
    lift_(lifted_ / scale);
}
