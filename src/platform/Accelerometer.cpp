/*
 * Turns sensor readings from m/s² into g and hands them to the object's current handler. Started
 * objects are also kept in a shared list, through which feedForTests reaches them by the same
 * deliver() path as the sensor.
 */
#include "platform/Accelerometer.h"

#include <QAccelerometer>
#include <QList>
#include <QSensor>

namespace {
QList<Accelerometer*>& started() {
    static QList<Accelerometer*> list;
    return list;
}
}  // namespace

Accelerometer::Accelerometer(QObject* parent) : QObject(parent) {}

Accelerometer::~Accelerometer() { stop(); }

bool Accelerometer::isSupported() { return !QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty(); }

void Accelerometer::start(Handler handler) {
    handler_ = std::move(handler);
    // Listed before the support test, so feedForTests also works where there is no sensor.
    if (!started().contains(this)) started() << this;
    if (!isSupported()) return;
    if (!sensor_) {
        sensor_ = std::make_unique<QAccelerometer>();
        // Gravity included: a tilt is what the remote steers by.
        sensor_->setAccelerationMode(QAccelerometer::Combined);
        connect(sensor_.get(), &QSensor::readingChanged, this, [this] {
            if (const QAccelerometerReading* r = sensor_->reading())
                deliver(r->x() / kStandardGravity, r->y() / kStandardGravity);
        });
    }
    sensor_->start();
}

void Accelerometer::stop() {
    handler_ = {};
    started().removeAll(this);
    if (sensor_) sensor_->stop();
}

void Accelerometer::deliver(double x, double y) {
    if (handler_) {
        // Runs a copy, since the handler may call stop(), which clears handler_ while it runs.
        auto handler = handler_;
        handler(x, y);
    }
}

void Accelerometer::feedForTests(double x, double y) {
    // Walks a copy and looks each one up again, because a handler may stop or destroy others in
    // the list.
    const auto copy = started();
    for (Accelerometer* a : copy)
        if (started().contains(a)) a->deliver(x, y);
}
