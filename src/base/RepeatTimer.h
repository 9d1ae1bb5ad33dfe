#pragma once
// A repeating timer on the frame clock: after start() it calls its handler every `intervalMs`,
// on the first frame at or after each due time, until stop(). Starting a running timer changes
// nothing. It pauses with the clock and stops when destroyed.

#include <QObject>
#include <functional>

#include "base/FrameClock.h"

class RepeatTimer : public QObject {
public:
    RepeatTimer(qint64 intervalMs, std::function<void()> handler, QObject* parent = nullptr);
    ~RepeatTimer() override;

    void start();
    void stop();
    bool running() const { return call_ != 0; }
    qint64 interval() const { return intervalMs_; }

private:
    void schedule();

    qint64 intervalMs_;
    std::function<void()> handler_;
    qint64 nextDue_ = 0;
    FrameClock::Id call_ = 0;
};
