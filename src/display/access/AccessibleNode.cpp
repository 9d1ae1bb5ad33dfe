/*
 * Answers accessibility queries for one scene node by looking that node up in the bridge's current
 * model on each call. The object stores only a guarded node pointer, so names, states and
 * rectangles cannot go stale here. Children and parents are found through the model as well, then
 * turned into interfaces by Qt's accessibility registry. Actions run the other way: a requested
 * name is checked against the actions on offer, and the matching callback is handed to the bridge.
 */
#include "display/access/AccessibleNode.h"

#include <QGraphicsView>
#include <QWindow>

#include "display/access/AccessBridge.h"
#include "display/stage/Stage.h"

namespace {

QGraphicsView* theView() {
    AccessBridge* b = AccessBridge::current();
    return b && b->stage() ? b->stage()->view() : nullptr;
}

QString increase() { return QAccessibleActionInterface::increaseAction(); }
QString decrease() { return QAccessibleActionInterface::decreaseAction(); }

}  // namespace

AccessibleNode::AccessibleNode(Node* node) : node_(node) {}

// The guarded pointer turns null when the node is deleted; a node that is disposed but not yet
// deleted must count as invalid too.
bool AccessibleNode::isValid() const { return node_ && !node_->disposed(); }

QObject* AccessibleNode::object() const { return node_; }

QWindow* AccessibleNode::window() const {
    QGraphicsView* view = theView();
    // A widget has no window handle until its native window exists, so null is a normal answer
    // here.
    return view && view->window() ? view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleNode::parent() const {
    AccessBridge* bridge = AccessBridge::current();
    if (bridge) {
        const AccessModel model = bridge->model();
        if (const AccessModel::Entry* e = model.find(node_); e && e->parent)
            return QAccessible::queryAccessibleInterface(e->parent.data());
    }
    // Reached for a top-level entry, for a node the model does not list, and when there is no
    // bridge: the view stands in as parent.
    QGraphicsView* view = theView();
    return view ? QAccessible::queryAccessibleInterface(view) : nullptr;
}

QAccessibleInterface* AccessibleNode::child(int index) const {
    AccessBridge* bridge = AccessBridge::current();
    if (!bridge) return nullptr;
    const QList<const AccessModel::Entry*> kids = bridge->model().childrenOf(node_);
    // The index follows the model's reading order; an index out of range gives null.
    return index >= 0 && index < kids.size() ? QAccessible::queryAccessibleInterface(kids[index]->node.data()) : nullptr;
}

int AccessibleNode::childCount() const {
    AccessBridge* bridge = AccessBridge::current();
    // Without the node check, a deleted node would pass null to childrenOf, which means the
    // stage's own entries, and would report those as its children.
    return bridge && node_ ? int(bridge->model().childrenOf(node_).size()) : 0;
}

int AccessibleNode::indexOfChild(const QAccessibleInterface* child) const {
    AccessBridge* bridge = AccessBridge::current();
    if (!bridge || !child) return -1;
    const QList<const AccessModel::Entry*> kids = bridge->model().childrenOf(node_);
    for (int i = 0; i < kids.size(); ++i)
        if (kids[i]->node.data() == child->object()) return i;
    return -1;
}

QAccessibleInterface* AccessibleNode::childAt(int x, int y) const {
    // Goes from last to first, so where two children overlap, the one later in reading order is
    // returned.
    for (int i = childCount() - 1; i >= 0; --i)
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
}

QString AccessibleNode::text(QAccessible::Text t) const {
    AccessBridge* bridge = AccessBridge::current();
    if (!bridge) return {};
    const AccessModel model = bridge->model();
    const AccessModel::Entry* e = model.find(node_);
    // A node that has left the model has no text of any kind.
    if (!e) return {};
    switch (t) {
    case QAccessible::Name: return e->name;
    // A screen reader reads the description after the name: the joystick's direction.
    case QAccessible::Value:
    case QAccessible::Description: return e->value;
    default: return {};
    }
}

void AccessibleNode::setText(QAccessible::Text, const QString&) {}

QRect AccessibleNode::rect() const {
    AccessBridge* bridge = AccessBridge::current();
    QGraphicsView* view = theView();
    if (!bridge || !view) return {};
    const AccessModel model = bridge->model();
    const AccessModel::Entry* e = model.find(node_);
    if (!e) return {};
    // The view may transform the scene, so the mapped shape is a polygon and its bounding box is
    // used. The result is in viewport coordinates, which is why the next step maps through the
    // viewport and not through the view.
    const QRect local = view->mapFromScene(e->stageRect).boundingRect();
    return QRect(view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role AccessibleNode::role() const {
    AccessBridge* bridge = AccessBridge::current();
    if (!bridge) return QAccessible::NoRole;
    const AccessModel model = bridge->model();
    const AccessModel::Entry* e = model.find(node_);
    return e ? e->role : QAccessible::NoRole;
}

QAccessible::State AccessibleNode::state() const {
    QAccessible::State s;
    AccessBridge* bridge = AccessBridge::current();
    // Without a bridge an empty model is searched, so that case ends in the same "not listed"
    // branch below.
    const AccessModel model = bridge ? bridge->model() : AccessModel();
    const AccessModel::Entry* e = model.find(node_);
    if (!e) {
        // An unlisted node reports itself as gone and sets no other flag.
        s.invisible = true;
        s.invalid = true;
        return s;
    }
    // A dial can take focus even without a press or adjust callback; a dialog never can, whatever
    // callbacks it has.
    s.focusable = e->role != QAccessible::Dialog && (bool(e->press) || bool(e->adjust) || e->role == QAccessible::Dial);
    s.focused = e->focused;
    s.checkable = e->checkable;
    s.checked = e->checked;
    s.disabled = e->disabled;
    s.modal = e->role == QAccessible::Dialog;
    // Cards of a carousel lie beside the screen until they are scrolled in.
    if (QGraphicsView* view = theView(); view && !view->viewport()->rect().intersects(view->mapFromScene(e->stageRect).boundingRect()))
        s.offscreen = true;
    return s;
}

void* AccessibleNode::interface_cast(QAccessible::InterfaceType type) {
    // The cast is needed because the result is a void pointer: the action interface is the second
    // base, so its address differs from that of the object's first base.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessibleNode::actionNames() const {
    AccessBridge* bridge = AccessBridge::current();
    if (!bridge) return {};
    const AccessModel model = bridge->model();
    const AccessModel::Entry* e = model.find(node_);
    QStringList out;
    // Disabled entries offer no actions, and as doAction consults this list, they cannot be
    // triggered by name either.
    if (!e || e->disabled) return out;
    if (e->press) out << pressAction();
    if (e->menu) out << showMenuAction();
    if (e->adjust) out << increase() << decrease();
    return out;
}

void AccessibleNode::doAction(const QString& actionName) {
    AccessBridge* bridge = AccessBridge::current();
    // This check also limits the last branch below: a name that is neither press nor show-menu can
    // only be increase or decrease.
    if (!bridge || !actionNames().contains(actionName)) return;
    const AccessModel model = bridge->model();
    const AccessModel::Entry* e = model.find(node_);
    if (!e) return;
    if (actionName == pressAction()) bridge->runLater(e->press);
    else if (actionName == showMenuAction()) bridge->runLater(e->menu);
    else if (e->adjust) {
        // Increase passes 1 to the callback, and decrease passes -1.
        const int by = actionName == increase() ? 1 : -1;
        // The lambda takes its own copy of the callback, because the entry belongs to the model
        // held by this call and must not be needed afterwards.
        const auto adjust = e->adjust;
        bridge->runLater([adjust, by] { adjust(by); });
    }
}

QStringList AccessibleNode::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction()) return {QStringLiteral("Return")};
    if (actionName == showMenuAction()) return {QStringLiteral("Shift+Return")};
    // Increase and decrease report no key.
    return {};
}
