// The yardstick for start-up: the least a Qt program does to show one painted QGraphicsView.
#include <QApplication>
#include <QEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGraphicsScene scene(0, 0, 667, 375);
    scene.addRect(0, 0, 667, 375, QPen(Qt::NoPen), QBrush(QColor("#7cc8ff")));
    QGraphicsView view(&scene);
    view.setFixedSize(1334, 750);
    view.scale(2, 2);
    // Its first frame drawn, as the window system asks for it, ends the run.
    struct FirstPaint : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::Paint) return false;
            watched->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            const auto painted = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("first-scene-painted-ns %lld\n",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(painted).count()));
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return true;
        }
    } firstPaint;
    view.viewport()->installEventFilter(&firstPaint);
    view.show();
    return app.exec();
}
