/*
 * Presents the graphics view to assistive technology as a window whose children come from the
 * access model. Each child query rebuilds one list, the model's top entries followed by the status
 * line, so count, index and lookup share the same order.
 */
#include "display/access/AccessibleStage.h"

#include <QGraphicsView>

#include "display/access/AccessBridge.h"

namespace {

QList<QAccessibleInterface*> childrenNow() {
    QList<QAccessibleInterface*> out;
    AccessBridge* bridge = AccessBridge::current();
    if (!bridge) return out;
    const AccessModel model = bridge->model();
    // A node without an interface is skipped, so indices count only children that can really be
    // returned.
    for (const AccessModel::Entry* e : model.childrenOf(nullptr))
        if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(e->node.data())) out << i;
    if (QAccessibleInterface* status = QAccessible::queryAccessibleInterface(bridge->status())) out << status;
    return out;
}

}  // namespace

AccessibleStage::AccessibleStage(QGraphicsView* view) : QAccessibleWidget(view, QAccessible::Window) {}

// An index outside the list gives null.
QAccessibleInterface* AccessibleStage::child(int index) const { return childrenNow().value(index); }

int AccessibleStage::childCount() const { return int(childrenNow().size()); }

int AccessibleStage::indexOfChild(const QAccessibleInterface* child) const {
    // Compares pointers, which works because Qt caches the interface it creates for an object.
    return int(childrenNow().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QAccessibleInterface* AccessibleStage::childAt(int x, int y) const {
    const QList<QAccessibleInterface*> kids = childrenNow();
    // The status line is passed over because its rectangle lies on the view's top edge and would
    // hide a control there. Among the others, the last in reading order wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->role() != QAccessible::StatusBar && (*it)->rect().contains(x, y)) return *it;
    return nullptr;
}

QAccessibleInterface* AccessibleStage::focusChild() const {
    AccessBridge* bridge = AccessBridge::current();
    Node* focused = bridge ? bridge->model().focusedNode() : nullptr;
    return focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
}

QString AccessibleStage::text(QAccessible::Text t) const {
    QString own = QAccessibleWidget::text(t);
    // The fallback is used only when the widget supplies no name itself; other text kinds stay as
    // the base class gives them.
    if (t == QAccessible::Name && own.isEmpty()) own = QStringLiteral("Brivel BLE Tool");
    return own;
}
