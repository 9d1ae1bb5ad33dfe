/*
 * Passes readings from the sensors module to a handler, divided down to units of g and turned to
 * the screen's axes. start() stores the handler, lists the object as started and, where supported,
 * creates the sensor once; each reading then goes through deliver(). stop() clears the handler and
 * stops the sensor but keeps it for the next start. feedForTests() enters at deliver() too, so fed
 * readings are turned in the same way.
 */
#include "display/Accelerometer.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>

#include "display/SensorsModule.h"

// The module's sensor, freed with it.
struct Accelerometer::Sensor {
    const SensorsModule* module;
    void* handle;
    ~Sensor() { module->destroyAccelerometer(handle); }
};

namespace {
QList<Accelerometer*>& started() {
    static QList<Accelerometer*> list;
    return list;
}

// Both primary means the real screen is asked; setting just one of them already overrides it.
Qt::ScreenOrientation g_testNative = Qt::PrimaryOrientation;
Qt::ScreenOrientation g_testCurrent = Qt::PrimaryOrientation;

// Quarter turns counter-clockwise from portrait, the order Qt numbers the orientations in.
int quarterTurns(Qt::ScreenOrientation o) {
    switch (o) {
    case Qt::LandscapeOrientation: return 1;
    case Qt::InvertedPortraitOrientation: return 2;
    case Qt::InvertedLandscapeOrientation: return 3;
    default: return 0;
    }
}
}  // namespace

// Adding 4 keeps the remainder from going negative. Portrait shown as landscape gives 1, so (0, 1)
// becomes (-1, 0); landscape shown as portrait gives (0 - 1 + 4) % 4 = 3, so (0, 1) becomes (1,
// 0).
QPointF Accelerometer::toScreenAxes(QPointF d, Qt::ScreenOrientation native, Qt::ScreenOrientation current) {
    // The device turned a quarter counter-clockwise has its top at the screen's left and its
    // right side at the screen's top.
    switch ((quarterTurns(current) - quarterTurns(native) + 4) % 4) {
    case 1: return {-d.y(), d.x()};
    case 2: return {-d.x(), -d.y()};
    case 3: return {d.y(), -d.x()};
    default: return d;
    }
}

void Accelerometer::setOrientationForTests(Qt::ScreenOrientation native, Qt::ScreenOrientation current) {
    g_testNative = native;
    g_testCurrent = current;
}

Accelerometer::Accelerometer(QObject* parent) : QObject(parent) {}

Accelerometer::~Accelerometer() { stop(); }

int Accelerometer::startedCount() { return int(started().size()); }

bool Accelerometer::isSupported() {
    const SensorsModule* sensors = SensorsModule::load();
    return sensors && sensors->accelerometerSupported();
}

void Accelerometer::start(Handler handler) {
    handler_ = std::move(handler);
    // Listed before the support test, so startedCount() and feedForTests() work without a sensor;
    // a repeated start does not list it twice.
    if (!started().contains(this)) started() << this;
    if (!isSupported()) return;
    if (!sensor_) {
        const SensorsModule* sensors = SensorsModule::load();
        const auto report = [](void* context, double x, double y) {
            static_cast<Accelerometer*>(context)->deliver(x / kStandardGravity, y / kStandardGravity);
        };
        sensor_.reset(new Sensor{sensors, sensors->createAccelerometer(report, this)});
    }
    sensor_->module->startAccelerometer(sensor_->handle);
}

void Accelerometer::stop() {
    handler_ = {};
    started().removeAll(this);
    if (sensor_) sensor_->module->stopAccelerometer(sensor_->handle);
}

void Accelerometer::deliver(double x, double y) {
    // A reading that arrives after stop() is dropped.
    if (!handler_) return;
    Qt::ScreenOrientation native = g_testNative, current = g_testCurrent;
    if (native == Qt::PrimaryOrientation && current == Qt::PrimaryOrientation) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // A screen that names no orientation (a desktop) is in its primary one.
            const auto named = [screen](Qt::ScreenOrientation o) {
                return o == Qt::PrimaryOrientation ? screen->primaryOrientation() : o;
            };
            native = named(screen->nativeOrientation());
            current = named(screen->orientation());
        }
    }
    const QPointF s = toScreenAxes(QPointF(x, y), native, current);
    // Copied because the handler may call stop() or start(), which would replace the function
    // while it runs.
    auto handler = handler_;
    handler(s.x(), s.y());
}

void Accelerometer::feedForTests(double x, double y) {
    // A handler may stop or destroy other accelerometers, so this walks a copy and checks that
    // each is still listed before touching it.
    const auto copy = started();
    for (Accelerometer* a : copy)
        if (started().contains(a)) a->deliver(x, y);
}
