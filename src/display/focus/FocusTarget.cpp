/*
 * Builds the focus targets for buttons, text inputs and list rows, and works out whether a target
 * can be reached and where it lies. The callbacks hold their control through a QPointer, so a
 * target may outlive it: a press then does nothing, and a name read from the control is empty.
 * Names are functions run at each request, so a changed label or language shows without building
 * the target again.
 */
#include "display/focus/FocusTarget.h"

#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "display/ui/TextInput.h"
#include "text/Translator.h"

bool FocusTarget::available() const {
    if (!node || node->disposed() || !node->onStage()) return false;
    // A node can be visible itself and still be hidden by a parent, so the walk goes up to the
    // root.
    for (const Node* n = node; n; n = n->parentNode())
        if (!n->isVisible()) return false;
    // For nodes that are not a Button the cast gives null, so the enabled state counts for buttons
    // alone.
    if (auto* b = qobject_cast<const Button*>(node.data()); b && !b->enabled()) return false;
    return true;
}

QRectF FocusTarget::stageRect() const {
    if (!node) return {};
    const QRectF own = node->bounds();
    // The bounds are taken as being in the parent's coordinates, so the parent maps them; without
    // a parent they are used as they are.
    return node->parentItem() ? node->parentItem()->mapRectToScene(own) : own;
}

FocusTarget FocusTarget::button(Button* b, const QString& englishName, int group) {
    FocusTarget t;
    t.node = b;
    t.role = b && b->isToggle() ? FocusRole::ToggleButton : FocusRole::Button;
    if (!englishName.isEmpty()) {
        t.name = translated(englishName);
    } else {
        QPointer<Button> weak(b);
        t.name = [weak] { return weak && weak->label() ? weak->label()->text() : QString(); };
    }
    QPointer<Button> weak(b);
    t.press = [weak] {
        if (weak) weak->trigger();
    };
    t.group = group;
    return t;
}

FocusTarget FocusTarget::textInput(TextInput* input, const QString& englishName) {
    FocusTarget t;
    t.node = input;
    t.role = FocusRole::TextInput;
    t.name = translated(englishName);
    QPointer<TextInput> weak(input);
    t.press = [weak] {
        if (weak) weak->setFocus();
    };
    return t;
}

QList<FocusTarget> FocusTarget::rows(List* list, int group) {
    QList<FocusTarget> out;
    QPointer<List> weak(list);
    for (int i = 0; list && i < list->count(); ++i) {
        FocusTarget t;
        t.node = list->itemNode(i);
        t.role = FocusRole::ListItem;
        // The callbacks keep the index, not the row: once rows are inserted or removed they act on
        // whichever row then has that index, so the targets must be built again.
        t.name = [weak, i] { return weak ? weak->itemText(i) : QString(); };
        t.press = [weak, i] {
            if (weak) weak->triggerItem(i);
        };
        t.focused = [weak, i] {
            if (weak) weak->scrollToItem(i);
        };
        t.group = group;
        out << t;
    }
    return out;
}

std::function<QString()> FocusTarget::translated(const QString& englishText) {
    return [englishText] { return Translator::map(englishText); };
}

std::function<QString()> FocusTarget::plain(const QString& text) {
    return [text] { return text; };
}

QString FocusTarget::roleName(FocusRole role) {
    switch (role) {
    case FocusRole::Button: return QStringLiteral("button");
    case FocusRole::ToggleButton: return QStringLiteral("toggle button");
    case FocusRole::Radio: return QStringLiteral("radio button");
    case FocusRole::Card: return QStringLiteral("card");
    case FocusRole::ListItem: return QStringLiteral("list item");
    case FocusRole::Tab: return QStringLiteral("tab");
    case FocusRole::Slider: return QStringLiteral("slider");
    case FocusRole::Joystick: return QStringLiteral("joystick");
    case FocusRole::TextInput: return QStringLiteral("text input");
    case FocusRole::Block: return QStringLiteral("block");
    case FocusRole::Slot: return QStringLiteral("slot");
    case FocusRole::Check: return QStringLiteral("check box");
    }
    return {};
}
