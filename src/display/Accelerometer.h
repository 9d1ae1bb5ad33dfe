#pragma once
// The phone's accelerometer: reports the acceleration in units of g while started, along the
// screen's axes as the app shows it (x to the right, y up). Over QAccelerometer (Qt Sensors),
// which measures along the device's natural axes: on a phone that is portrait, so a landscape
// app turns the readings a quarter turn, one way or the other by the side it is held on. A
// machine without the sensor (a desktop) simply never reports. Tests feed readings by hand.
//
// Qt Sensors is reached through the sensors module (display/SensorsModule), loaded on the first
// isSupported() or start(): without the module the accelerometer is unsupported, as on a desktop.
//
// Start it only while its readings are used: a started sensor keeps its backend polling, many
// times a second, whatever the screen shows.

#include <QObject>
#include <QPointF>
#include <functional>
#include <memory>

class Accelerometer final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(double x, double y)>;
    static constexpr double kStandardGravity = 9.80665;

    explicit Accelerometer(QObject* parent = nullptr);
    ~Accelerometer() override;

    // Whether the device has an accelerometer at all (and the sensors module loads).
    static bool isSupported();

    // Reports every reading to `handler` until stop().
    void start(Handler handler);
    void stop();
    bool active() const { return bool(handler_); }
    // How many accelerometers are started, in the whole app.
    static int startedCount();

    // A reading along the device's natural axes, along the screen's axes when the screen shows
    // `current` on a device whose natural orientation is `native`.
    static QPointF toScreenAxes(QPointF device, Qt::ScreenOrientation native, Qt::ScreenOrientation current);

    // Delivers a reading (in g, along the device's natural axes) to every started
    // accelerometer, as the sensor would: for tests.
    static void feedForTests(double x, double y);
    // The orientations readings are turned by, instead of the primary screen's; both
    // Qt::PrimaryOrientation: the screen's again. For tests.
    static void setOrientationForTests(Qt::ScreenOrientation native, Qt::ScreenOrientation current);

private:
    void deliver(double x, double y);

    struct Sensor;

    Handler handler_;
    std::unique_ptr<Sensor> sensor_;
};
