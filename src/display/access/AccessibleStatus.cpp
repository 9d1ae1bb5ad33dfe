/*
 * Exposes the connection text as a childless, read-only status element placed under the stage's
 * view. Its name is fetched from the bridge on each query, so nothing here needs updating when the
 * connection changes.
 */
#include "display/access/AccessibleStatus.h"

#include <QGraphicsView>
#include <QWidget>
#include <QWindow>

#include "display/access/AccessBridge.h"
#include "display/stage/Stage.h"

namespace {
QGraphicsView* viewOfBridge() {
    AccessBridge* b = AccessBridge::current();
    return b && b->stage() ? b->stage()->view() : nullptr;
}
}  // namespace

AccessibleStatus::AccessibleStatus(QObject* holder) : holder_(holder) {}

// Needs both the holder object, whose guarded pointer clears on deletion, and a view to belong to.
bool AccessibleStatus::isValid() const { return holder_ && viewOfBridge(); }

QObject* AccessibleStatus::object() const { return holder_; }

QWindow* AccessibleStatus::window() const {
    QGraphicsView* view = viewOfBridge();
    return view && view->window() ? view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleStatus::parent() const {
    QGraphicsView* view = viewOfBridge();
    return view ? QAccessible::queryAccessibleInterface(view) : nullptr;
}

QString AccessibleStatus::text(QAccessible::Text t) const {
    // The connection is given as the name only; a query for value or description gets an empty
    // string.
    return t == QAccessible::Name ? AccessBridge::connectionText() : QString();
}

QRect AccessibleStatus::rect() const {
    // A line along the top of the view: it has no picture of its own.
    QGraphicsView* view = viewOfBridge();
    if (!view) return {};
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    // One pixel high and as wide as the view: an 800 pixel wide view gives 800 by 1.
    return QRect(origin, QSize(view->width(), 1));
}

QAccessible::State AccessibleStatus::state() const {
    QAccessible::State s;
    s.readOnly = true;
    return s;
}
