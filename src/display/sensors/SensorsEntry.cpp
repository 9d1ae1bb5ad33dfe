// The entries of the sensors module, found by name when the app loads it (display/SensorsModule).
// A sensor crosses as an opaque handle and its readings as a callback, so the module needs nothing
// of the app's own classes.

#include <QAccelerometer>
#include <QSensor>
#include <QtGlobal>

extern "C" {

using BrivelSensorsReport = void (*)(void* context, double x, double y);

// The version the module was built for: the app loads only its own.
Q_DECL_EXPORT const char* brivel_sensors_version() { return BRIVEL_VERSION; }

// Whether Qt Sensors lists an accelerometer.
Q_DECL_EXPORT bool brivel_sensors_accelerometer_supported() {
    return !QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty();
}

// A new accelerometer, stopped, that gives every reading (in m/s², along the device's natural
// axes) to `report` with `context`; brivel_sensors_accelerometer_destroy frees it.
Q_DECL_EXPORT void* brivel_sensors_accelerometer_create(BrivelSensorsReport report, void* context) {
    auto* sensor = new QAccelerometer;
    // Gravity included: a tilt is what the remote steers by.
    sensor->setAccelerationMode(QAccelerometer::Combined);
    // The device's own axes, turned by the app: not every backend can turn them itself.
    sensor->setAxesOrientationMode(QSensor::FixedOrientation);
    QObject::connect(sensor, &QSensor::readingChanged, sensor, [sensor, report, context] {
        if (const QAccelerometerReading* r = sensor->reading()) report(context, r->x(), r->y());
    });
    return sensor;
}

Q_DECL_EXPORT void brivel_sensors_accelerometer_start(void* sensor) { static_cast<QAccelerometer*>(sensor)->start(); }

Q_DECL_EXPORT void brivel_sensors_accelerometer_stop(void* sensor) { static_cast<QAccelerometer*>(sensor)->stop(); }

Q_DECL_EXPORT void brivel_sensors_accelerometer_destroy(void* sensor) { delete static_cast<QAccelerometer*>(sensor); }
}
