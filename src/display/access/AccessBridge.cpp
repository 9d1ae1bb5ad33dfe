/*
 * Turns changes on the stage into accessibility events. While accessibility is active, a timer
 * calls sync(), which builds a fresh AccessModel, compares it with the snapshot of the last pass
 * and sends the differences through tell(). The interface factory finds the bridge through one
 * global weak pointer, which install() sets. Actions go through runLater(), which syncs again as
 * soon as they have run.
 */
#include "display/access/AccessBridge.h"

#include <QAccessible>
#include <QGraphicsView>

#include "display/Globals.h"
#include "display/access/AccessibleNode.h"
#include "display/access/AccessibleStage.h"
#include "display/access/AccessibleStatus.h"
#include "display/stage/Stage.h"
#include "display/ui/TextInput.h"
#include "link/ble/Controller.h"
#include "text/Translator.h"

namespace {

// Becomes null when the stage deletes its bridge, so the factory then declines every object.
QPointer<AccessBridge> g_current;

// A null result lets Qt ask its other factories, so objects that are not the bridge's own keep
// their usual interfaces.
QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    AccessBridge* bridge = g_current;
    if (!bridge || !object) return nullptr;
    if (bridge->stage() && object == bridge->stage()->view()) return new AccessibleStage(bridge->stage()->view());
    if (object == bridge->status()) return new AccessibleStatus(object);
    if (auto* node = qobject_cast<Node*>(object)) return new AccessibleNode(node);
    return nullptr;
}

}  // namespace

AccessBridge::AccessBridge(Stage* stage) : QObject(stage), stage_(stage), status_(new QObject(this)) {
    status_->setObjectName(QStringLiteral("connectionStatus"));
    // Counts the present text as already told, so the first sync() announces the connection only
    // if it has changed since.
    statusSeen_ = connectionText();
    timer_.setInterval(kSyncMs);
    connect(&timer_, &QTimer::timeout, this, &AccessBridge::sync);
    QAccessible::installActivationObserver(this);
    // The observer hears only later changes, so the state at the start is applied by hand.
    accessibilityActiveChanged(QAccessible::isActive());
}

// Qt keeps a bare pointer to the observer, so it has to be withdrawn before the object goes.
AccessBridge::~AccessBridge() { QAccessible::removeActivationObserver(this); }

void AccessBridge::accessibilityActiveChanged(bool active) {
    if (active) timer_.start();
    else timer_.stop();
}

AccessBridge* AccessBridge::install(Stage* stage) {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&makeInterface);
        installed = true;
    }
    g_current = new AccessBridge(stage);
    return g_current;
}

AccessBridge* AccessBridge::current() { return g_current; }

AccessModel AccessBridge::model() const { return AccessModel::build(stage_); }

QString AccessBridge::connectionText() {
    if (!Globals::bleIsConnect) return Translator::map(QStringLiteral("Disconnected"));
    // The controller's name for the device comes first; the name kept in Globals stands in when
    // there is no controller or its name is empty.
    QString name = Globals::bleControl ? Globals::bleControl->activeDevice().name : QString();
    if (name.isEmpty()) name = Globals::currentDevive;
    return Translator::map(QStringLiteral("Connected to {name}"), {{QStringLiteral("name"), name}});
}

void AccessBridge::tell(QAccessibleEvent& event) {
    if (listener_) listener_(event);
    QAccessible::updateAccessibility(&event);
}

void AccessBridge::runLater(const AccessModel::Action& action) {
    if (!action) return;
    // With the bridge as context, the call is dropped if the bridge is destroyed first.
    QTimer::singleShot(0, this, [this, action] {
        action();
        sync();
    });
}

void AccessBridge::sync() {
    if (!stage_) return;
    const QString status = connectionText();
    if (status != statusSeen_) {
        statusSeen_ = status;
        QAccessibleEvent event(status_, QAccessible::NameChanged);
        tell(event);
    }

    const AccessModel now = model();
    QHash<const Node*, Seen> seen;
    bool structure = false;
    for (const AccessModel::Entry& e : now.entries()) {
        Node* node = e.node;
        const Seen s{e.name, e.value, e.checked, e.disabled};
        // A text input is a real line edit, which has the keyboard while one types: it is
        // heard under the input's name then.
        if (auto* input = qobject_cast<TextInput*>(node); input && input->lineEdit() &&
                                                         input->lineEdit()->accessibleName() != e.name)
            input->lineEdit()->setAccessibleName(e.name);
        seen.insert(node, s);
        const auto before = seen_.constFind(node);
        // A node not in the last snapshot is announced as created and has nothing to compare, so
        // its name and value cause no change events.
        if (before == seen_.constEnd()) {
            structure = true;
            QAccessibleEvent event(node, QAccessible::ObjectCreated);
            tell(event);
            continue;
        }
        if (before->name != s.name) {
            QAccessibleEvent event(node, QAccessible::NameChanged);
            tell(event);
        }
        if (before->value != s.value) {
            QAccessibleValueChangeEvent event(node, s.value);
            tell(event);
        }
        if (before->checked != s.checked || before->disabled != s.disabled) {
            QAccessible::State changed;
            // The event carries which flags changed, not their new values; a listener reads those
            // from the interface.
            changed.checked = before->checked != s.checked;
            changed.disabled = before->disabled != s.disabled;
            QAccessibleStateChangeEvent event(node, changed);
            tell(event);
        }
    }
    // Catches pure removals: going from A, B to A finds no new node, but the sizes 1 and 2 differ.
    // A swap of B for C was already noticed when C was found new.
    if (seen.size() != seen_.size()) structure = true;
    seen_ = seen;
    if (structure && stage_->view()) {
        QAccessibleEvent event(stage_->view(), QAccessible::ObjectReorder);
        tell(event);
    }
    Node* focused = now.focusedNode();
    // Handled last, so that the platform hears of a new node before it hears that the node has the
    // focus.
    if (focused != focusSeen_.data()) {
        focusSeen_ = focused;
        if (focused) {
            QAccessibleEvent event(focused, QAccessible::Focus);
            tell(event);
        }
    }
}
