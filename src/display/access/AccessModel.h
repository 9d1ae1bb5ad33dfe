#pragma once
// What the screen reader sees of the stage at one moment: the controls of the frontmost focus
// scope (inside a dialog entry when that scope is a pop-up), or, on a screen without a scope, its
// buttons; then the blocks of a shown script canvas and palette. Rebuilt whenever it may have changed, so it
// follows the screens, the language and every state.

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>

#include "display/stage/Node.h"

class Stage;

class AccessModel {
public:
    using Action = std::function<void()>;

    struct Entry {
        QPointer<Node> node;
        QPointer<Node> parent;  // null: a child of the stage
        QAccessible::Role role = QAccessible::PushButton;
        QString name;
        QString value;
        bool focused = false;
        bool checkable = false;
        bool checked = false;
        bool disabled = false;
        Action press;
        Action menu;
        std::function<bool(int)> adjust;
        QRectF stageRect;
    };

    static AccessModel build(Stage* stage);

    const QList<Entry>& entries() const { return entries_; }
    const Entry* find(const Node* node) const;
    // The entries under `parent` (null: the stage's own), in reading order.
    QList<const Entry*> childrenOf(const Node* parent) const;
    Node* focusedNode() const;

    // A picture-only button (or a bare text input) of a screen without a focus scope, named by
    // what it does; empty when its node name is not known.
    static QString pictureButtonName(const QString& nodeName);

private:
    void add(const Entry& entry);
    void addButtons(Node* root, const QRectF& onScreen);
    void addBlocks(Node* root);

    QList<Entry> entries_;
    QHash<const Node*, qsizetype> index_;
};
