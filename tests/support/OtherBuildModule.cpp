// A sensors module of another build: every entry is there, but it was built for another version,
// which the app must refuse before it calls anything in it.
#include <QtGlobal>

extern "C" {
Q_DECL_EXPORT const char* brivel_sensors_version() { return "0.0.0-other"; }
Q_DECL_EXPORT bool brivel_sensors_accelerometer_supported() { return true; }
Q_DECL_EXPORT void* brivel_sensors_accelerometer_create(void (*)(void*, double, double), void*) { return nullptr; }
Q_DECL_EXPORT void brivel_sensors_accelerometer_start(void*) {}
Q_DECL_EXPORT void brivel_sensors_accelerometer_stop(void*) {}
Q_DECL_EXPORT void brivel_sensors_accelerometer_destroy(void*) {}
}
