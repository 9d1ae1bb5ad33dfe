#pragma once
// The accessible face of the stage's view: a widget whose children are the scene's controls
// (AccessModel's top entries) and the connection status, not the view's scroll bars.

#include <QAccessibleWidget>

class QGraphicsView;

class AccessibleStage final : public QAccessibleWidget {
public:
    explicit AccessibleStage(QGraphicsView* view);

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
};
