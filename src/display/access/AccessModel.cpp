/*
 * Builds a flat snapshot of what a screen reader can reach. With an active focus scope, its
 * targets become the entries; if the scope's owner lies in the pop-up layer, a dialog entry comes
 * first and the list ends with its controls. Without a scope, the pop-up layer and then the app
 * layer are searched for named buttons and inputs. Blocks of the scripts and the palette come
 * last. All entries pass through add(), so one made from a focus target wins over a later one for
 * the same node.
 */
#include "display/access/AccessModel.h"

#include "display/Globals.h"
#include "display/access/AccessInfo.h"
#include "display/access/BlockReading.h"
#include "display/blocks/BlocksPanel.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/focus/FocusManager.h"
#include "display/focus/FocusScope.h"
#include "display/stage/Stage.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"
#include "text/Translator.h"

namespace {

// Toggle buttons and cards are plain push buttons here; build() says separately whether an entry
// can be checked.
QAccessible::Role roleOf(FocusRole role) {
    switch (role) {
    case FocusRole::Button: return QAccessible::PushButton;
    case FocusRole::ToggleButton: return QAccessible::PushButton;
    case FocusRole::Radio: return QAccessible::RadioButton;
    case FocusRole::Card: return QAccessible::PushButton;
    case FocusRole::ListItem: return QAccessible::ListItem;
    case FocusRole::Tab: return QAccessible::PageTab;
    case FocusRole::Slider: return QAccessible::Slider;
    case FocusRole::Joystick: return QAccessible::Dial;
    case FocusRole::TextInput: return QAccessible::EditableText;
    case FocusRole::Block: return QAccessible::ListItem;
    case FocusRole::Slot: return QAccessible::EditableText;
    case FocusRole::Check: return QAccessible::CheckBox;
    }
    return QAccessible::PushButton;
}

// Walks up to the root, as one hidden ancestor is enough to keep a node off the screen.
bool shown(const Node* node) {
    if (!node || node->disposed() || !node->onStage()) return false;
    for (const Node* n = node; n; n = n->parentNode())
        if (!n->isVisible()) return false;
    return true;
}

// The bounds are mapped through the parent item, not the node, so they must be in the parent's
// coordinates. A node without a parent gives them unmapped.
QRectF stageRectOf(const Node* node) {
    if (!node) return {};
    const QRectF own = node->bounds();
    return node->parentItem() ? node->parentItem()->mapRectToScene(own) : own;
}

// The texts a dialog shows outside its controls: its message.
void collectTexts(const Node* node, const QList<const Node*>& controls, QStringList& out) {
    // A control cuts off its whole subtree, so the labels inside buttons do not end up in the
    // dialog's message.
    if (!node->isVisible() || controls.contains(node)) return;
    if (auto* field = qobject_cast<const TextField*>(node)) {
        if (!field->text().trimmed().isEmpty()) out << field->text().trimmed();
        return;
    }
    for (const Node* c : node->children()) collectTexts(c, controls, out);
}

// Searches depth first and returns the first match, skipping hidden subtrees. It looks only from
// `node` downwards, so callers check the ancestors with shown().
template <class T>
T* findShown(Node* node) {
    if (!node || !node->isVisible()) return nullptr;
    if (auto* hit = qobject_cast<T*>(node)) return hit;
    for (Node* c : node->children())
        if (T* hit = findShown<T>(c)) return hit;
    return nullptr;
}

}  // namespace

// The table is filled once with English keys and the translation is made on each call, so a change
// of language takes effect. A name not listed gives an empty text, which addButtons() treats as
// having no name.
QString AccessModel::pictureButtonName(const QString& nodeName) {
    static const QHash<QString, QString> kNames = {
        {QStringLiteral("backBtn"), Translator::noop("Back")},
        {QStringLiteral("helpBtn"), Translator::noop("Help")},
        {QStringLiteral("listBtn"), Translator::noop("Project list")},
        {QStringLiteral("saveBtn"), Translator::noop("Save project")},
        {QStringLiteral("playBtn"), Translator::noop("Run program")},
        {QStringLiteral("stopBtn"), Translator::noop("Stop")},
        {QStringLiteral("nameField"), Translator::noop("Project name")},
    };
    const QString english = kNames.value(nodeName);
    return english.isEmpty() ? QString() : Translator::map(english);
}

void AccessModel::add(const Entry& entry) {
    // The first entry for a node wins. The index stores positions in `entries_`, so entries may
    // only be appended, not moved or removed.
    if (!entry.node || index_.contains(entry.node.data())) return;
    index_.insert(entry.node.data(), entries_.size());
    entries_ << entry;
}

// Walks the tree depth first. A text input or a button ends the descent whether or not it is
// added, so its inner parts make no entries of their own.
void AccessModel::addButtons(Node* root, const QRectF& onScreen) {
    if (!root || !root->isVisible()) return;
    if (qobject_cast<ScriptsPanel*>(root)) return;  // its blocks are read as blocks
    if (auto* input = qobject_cast<TextInput*>(root)) {
        const QString name = pictureButtonName(input->name());
        if (name.isEmpty() || !stageRectOf(input).intersects(onScreen)) return;
        Entry e;
        e.node = input;
        e.role = QAccessible::EditableText;
        e.name = name;
        e.value = input->text();
        QPointer<TextInput> weak(input);
        e.press = [weak] {
            if (weak) weak->setFocus();
        };
        e.stageRect = stageRectOf(input);
        add(e);
        return;
    }
    if (auto* b = qobject_cast<Button*>(root)) {
        // The name is tried in order: the visible label, the table of picture buttons, then the
        // palette's own case.
        QString name = b->label() ? b->label()->text() : QString();
        if (name.isEmpty()) name = pictureButtonName(b->name());
        // The palette's button for a new variable shows its words in its picture.
        for (Node* n = b->parentNode(); name.isEmpty() && n; n = n->parentNode())
            if (auto* palette = qobject_cast<BlocksPanel*>(n); palette && palette->makeVarButton() == b)
                name = Translator::map(BlocksPanel::MAKE_VARIABLE);
        if (name.isEmpty()) return;  // a piece of decoration that takes touches
        // With a stage 800 wide, a button lying from x 900 to 950 is left out.
        if (!stageRectOf(b).intersects(onScreen)) return;
        Entry e;
        e.node = b;
        e.role = QAccessible::PushButton;
        e.name = name;
        e.checkable = b->isToggle();
        e.checked = b->isSelected();
        e.disabled = !b->enabled();
        // A press may run after the node is gone, as AccessBridge::runLater() delays it, so the
        // pointer is weak and the enabled state is tested again at that moment.
        QPointer<Button> weak(b);
        e.press = [weak] {
            if (weak && weak->enabled()) weak->trigger();
        };
        e.stageRect = stageRectOf(b);
        add(e);
        return;
    }
    for (Node* c : root->children()) addButtons(c, onScreen);
}

// Goes on into the children after adding a block, unlike addButtons(), so blocks nested in a block
// are entries too. These entries get no press action.
void AccessModel::addBlocks(Node* root) {
    if (!root || !root->isVisible()) return;
    if (auto* view = qobject_cast<BlockView*>(root); view && view->block()) {
        Entry e;
        e.node = view;
        e.role = QAccessible::ListItem;
        e.name = BlockReading::of(view->block());
        e.stageRect = stageRectOf(view);
        add(e);
    }
    for (Node* c : root->children()) addBlocks(c);
}

AccessModel AccessModel::build(Stage* stage) {
    AccessModel m;
    if (!stage) return m;
    FocusManager* keys = FocusManager::current();
    FocusScope* scope = keys ? keys->activeScope() : nullptr;
    if (scope) {
        const QList<FocusTarget> targets = scope->targets();
        Node* owner = scope->owner();
        QPointer<Node> parent;
        // The pop-up layer itself as owner does not count as a dialog.
        if (owner && stage->popUpLayer()->containsNode(owner) && owner != stage->popUpLayer()) {
            QList<const Node*> controls;
            // Gathered before the texts, as collectTexts() needs the whole list to know what to
            // leave out.
            for (const FocusTarget& t : targets) controls << t.node.data();
            QStringList texts;
            collectTexts(owner, controls, texts);
            Entry dialog;
            dialog.node = owner;
            dialog.role = QAccessible::Dialog;
            dialog.name = texts.join(QLatin1Char(' '));
            dialog.stageRect = stageRectOf(owner);
            // Added ahead of its controls, which name it as their parent and so come out of
            // childrenOf(owner).
            m.add(dialog);
            parent = owner;
        }
        Node* focused = scope->currentNode();
        for (const FocusTarget& t : targets) {
            Entry e;
            e.node = t.node;
            e.parent = parent;
            e.role = roleOf(t.role);
            e.name = t.displayName();
            e.value = AccessInfo::valueOf(t.node);
            // A text input says what it holds.
            if (auto* input = qobject_cast<TextInput*>(t.node.data()); input && e.value.isEmpty()) e.value = input->text();
            e.focused = t.node == focused;
            if (auto* b = qobject_cast<Button*>(t.node.data())) {
                // A radio or check target can be checked even if its button is not a toggle.
                // Targets that are no Button keep the entry's defaults.
                e.checkable = b->isToggle() || t.role == FocusRole::Radio || t.role == FocusRole::Check;
                e.checked = b->isSelected();
                e.disabled = !b->enabled();
            }
            e.press = t.press;
            e.menu = t.menu;
            e.adjust = t.adjust;
            e.stageRect = t.stageRect();
            m.add(e);
        }
        if (parent) return m;  // a dialog hides what lies below it
    }
    // A screen on its way out (or kept for later) may still be shown beside the stage.
    const QRectF onScreen(QPointF(0, 0), stage->size());
    if (!scope) {
        // A pop-up without keys of its own still hides what lies below it.
        m.addButtons(stage->popUpLayer(), onScreen);
        // An entry found in the pop-up layer ends the model here, without the app layer or the
        // blocks.
        if (!m.entries_.isEmpty()) return m;
        m.addButtons(stage->appLayer(), onScreen);
    }
    // Blocks of the screen that has the keys.
    if (auto* scripts = findShown<ScriptsPanel>(scope ? scope->owner() : stage->appLayer());
        scripts && shown(scripts) && stageRectOf(scripts).intersects(onScreen))
        m.addBlocks(scripts);
    // The palette's blocks are read too, so that a listener knows what there is to pick.
    if (auto* palette = findShown<BlocksPanel>(scope ? scope->owner() : stage->appLayer());
        palette && shown(palette) && stageRectOf(palette).intersects(onScreen))
        m.addBlocks(palette);
    return m;
}

// The result points into this model's own list, so a caller must keep the model alive while using
// it; AccessBridge::model() returns a new one by value.
const AccessModel::Entry* AccessModel::find(const Node* node) const {
    const auto it = index_.constFind(node);
    return it == index_.constEnd() ? nullptr : &entries_[*it];
}

// A null parent asks for the top level: the dialog alone while one is open, otherwise all the
// entries. The pointers are good only as long as the model.
QList<const AccessModel::Entry*> AccessModel::childrenOf(const Node* parent) const {
    QList<const Entry*> out;
    for (const Entry& e : entries_)
        if (e.parent.data() == parent && e.node) out << &e;
    return out;
}

// Null when no entry has the focus, as happens without a scope, since addButtons() and addBlocks()
// do not set the flag.
Node* AccessModel::focusedNode() const {
    for (const Entry& e : entries_)
        if (e.focused) return e.node;
    return nullptr;
}
