#pragma once
// Keeps the text field being typed in above an on-screen keyboard: while the keyboard covers
// the input item's cursor, the view shows the stage lifted by as much (and a little more),
// and it lowers it again when the keyboard goes or the field moves out of its way.

#include <QObject>
#include <functional>

class QGraphicsView;

class KeyboardRoom : public QObject {
    Q_OBJECT
public:
    // `lift` is called with the stage units to lift the stage by (0: none).
    KeyboardRoom(QGraphicsView* view, std::function<void(qreal)> lift, QObject* parent = nullptr);

    // How far to lift, in view pixels: the cursor's bottom plus a margin above the keyboard's
    // top, both in the view's coordinates, never negative.
    static qreal liftFor(qreal cursorBottom, qreal keyboardTop, qreal margin);

    void refresh();

private:
    QGraphicsView* view_;
    std::function<void(qreal)> lift_;
    qreal lifted_ = 0;  // view pixels
};
