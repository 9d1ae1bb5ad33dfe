#pragma once
// Calls back once, right after a widget has drawn a frame: the moment something is on the
// screen, which a paint asked for before the window is exposed does not give.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget* widget, std::function<void()> painted, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> widget_;
    std::function<void()> painted_;
};
