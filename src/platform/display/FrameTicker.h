#pragma once
// Drives the frame clock from a real timer, about 60 times a second, while the app is active.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class FrameTicker : public QObject {
    Q_OBJECT
public:
    explicit FrameTicker(QObject* parent = nullptr);

    void start();  // also starts the clock
    void stop();   // also stops the clock: nothing timed advances
    bool running() const { return timer_.isActive(); }

private:
    void tick();

    QTimer timer_;
    QElapsedTimer elapsed_;
    qint64 last_ = 0;
};
