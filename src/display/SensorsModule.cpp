/*
 * Gives typed access to a library loaded on demand. One PrivateModule finds the entry points by
 * name, and load() casts them into a single SensorsModule that is kept for the life of the
 * process.
 */
#include "display/SensorsModule.h"

#include <optional>

#include "base/PrivateModule.h"

namespace {
PrivateModule& module() {
    // load() reads these functions by position, 0 to 4, so the order here must match its casts; a
    // mismatch would call a function through the wrong type.
    static PrivateModule m(QStringLiteral("sensors"), Klass::of<SensorsModule>(),
                           QStringLiteral(BRIVEL_SENSORS_MODULE_FILE), "brivel_sensors_version",
                           {"brivel_sensors_accelerometer_supported", "brivel_sensors_accelerometer_create",
                            "brivel_sensors_accelerometer_start", "brivel_sensors_accelerometer_stop",
                            "brivel_sensors_accelerometer_destroy"});
    return m;
}
}  // namespace

QStringList SensorsModule::candidates() { return module().candidates(); }

const SensorsModule* SensorsModule::load() {
    static std::optional<SensorsModule> sensors;
    // Asked on each call, before the kept object is looked at, so a failed load gives null.
    const QList<QFunctionPointer>* e = module().load();
    if (!e) return nullptr;
    if (!sensors)
        sensors.emplace(reinterpret_cast<Supported>(e->at(0)), reinterpret_cast<Create>(e->at(1)),
                        reinterpret_cast<Use>(e->at(2)), reinterpret_cast<Use>(e->at(3)),
                        reinterpret_cast<Use>(e->at(4)));
    return &*sensors;
}

QString SensorsModule::problem() { return module().problem(); }

void SensorsModule::useFileForTests(const QString& file) { module().useFileForTests(file); }
