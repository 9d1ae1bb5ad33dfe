#pragma once
// The accessible face of one scene node that AccessModel lists: its role, name, value and state
// as the model has them at the moment of asking, its place on the screen, and its actions
// (press, the second action of a long press, and increase/decrease for a value).

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

#include "display/stage/Node.h"

class AccessibleNode final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit AccessibleNode(Node* node);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<Node> node_;
};
