// The yardstick for start-up: the least a Qt program does to show one painted QGraphicsView.
#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGraphicsScene scene(0, 0, 667, 375);
    scene.addRect(0, 0, 667, 375, QPen(Qt::NoPen), QBrush(QColor("#7cc8ff")));
    QGraphicsView view(&scene);
    view.setFixedSize(1334, 750);
    view.scale(2, 2);
    view.show();
    view.viewport()->repaint();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
