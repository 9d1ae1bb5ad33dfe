#pragma once
// Qt Sensors lives in a module of its own (built as brivel-sensors.so, from display/sensors), so
// that its library is loaded only when the tilt control is used. It is found and loaded as
// base/PrivateModule says, and stays loaded, since the sensors it makes run its code.

#include <QString>
#include <QStringList>

class SensorsModule final {
public:
    // Gets a reading, in m/s² along the device's natural axes, with the context it was made with.
    using Report = void (*)(void* context, double x, double y);

    // The module, loaded on the first call; null when it cannot be loaded, which is logged with
    // the reason and kept in problem().
    static const SensorsModule* load();
    // Why the module could not be loaded; empty when it was, or was never needed.
    static QString problem();
    // The files looked at, in order.
    static QStringList candidates();
    // For tests: the file to load instead of the usual places (empty restores them). The last
    // load is forgotten, so the next one tries again.
    static void useFileForTests(const QString& file);

    bool accelerometerSupported() const { return supported_(); }
    // A stopped accelerometer that reports to `report`; an opaque handle for the calls below.
    void* createAccelerometer(Report report, void* context) const { return create_(report, context); }
    void startAccelerometer(void* sensor) const { start_(sensor); }
    void stopAccelerometer(void* sensor) const { stop_(sensor); }
    void destroyAccelerometer(void* sensor) const { destroy_(sensor); }

    using Supported = bool (*)();
    using Create = void* (*)(Report, void*);
    using Use = void (*)(void*);
    SensorsModule(Supported supported, Create create, Use start, Use stop, Use destroy)
        : supported_(supported), create_(create), start_(start), stop_(stop), destroy_(destroy) {}

private:
    Supported supported_;
    Create create_;
    Use start_;
    Use stop_;
    Use destroy_;
};
