#pragma once
// The phone's accelerometer: reports the acceleration along the device's x and y axes in units
// of g while started. Over QAccelerometer (Qt Sensors); a machine without the sensor (a desktop)
// simply never reports. Tests feed readings by hand.

#include <QObject>
#include <functional>
#include <memory>

class QAccelerometer;

class Accelerometer final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(double x, double y)>;
    static constexpr double kStandardGravity = 9.80665;

    explicit Accelerometer(QObject* parent = nullptr);
    ~Accelerometer() override;

    // Whether the device has an accelerometer at all.
    static bool isSupported();

    // Reports every reading to `handler` until stop().
    void start(Handler handler);
    void stop();
    bool active() const { return bool(handler_); }

    // Delivers a reading (in g) to every started accelerometer, as the sensor would: for tests.
    static void feedForTests(double x, double y);

private:
    void deliver(double x, double y);

    Handler handler_;
    std::unique_ptr<QAccelerometer> sensor_;
};
