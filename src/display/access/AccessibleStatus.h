#pragma once
// The connection as a live status line: a screen reader hears its name change when a robot
// connects or the link is lost.

#include <QAccessibleInterface>
#include <QPointer>

class AccessibleStatus final : public QAccessibleInterface {
public:
    explicit AccessibleStatus(QObject* holder);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override;

private:
    QPointer<QObject> holder_;
};
