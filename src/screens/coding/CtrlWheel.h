#pragma once
// Watches a widget for the wheel turned with Ctrl held (a trackpad pinch arrives the same way)
// and reports it in notches: positive away from the user. The wheel without Ctrl passes on.

#include <QObject>
#include <functional>

class CtrlWheel : public QObject {
public:
    explicit CtrlWheel(QObject* watched, std::function<void(int notches)> onTurn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> onTurn_;
    int pending_ = 0;  // eighths of a degree not yet a whole notch (fine-grained wheels)
};
