/*
 * Keeps two flags and passes each text to be written on as a signal, then logs it. The scan calls
 * and disable() do nothing, except that stopRefreshScan() clears autoConnect.
 */
#include "ble/Controller.h"

#include "shell/Logger.h"

Controller::Controller() = default;
Controller::~Controller() = default;

void Controller::setup() { isSetup = true; }
void Controller::dispose() { isSetup = false; }
QString Controller::getPhoneBleState() const { return QStringLiteral("on"); }
void Controller::refreshScan() {}
void Controller::stopRefreshScan() { autoConnect = false; }
void Controller::scanForPeripherals() {}
void Controller::stopScan() {}
void Controller::disable() {}
void Controller::writeCharacteristic(const QString& str) {
    Q_EMIT writeRequested(str);
    logger(this, "write {0}", str);
}
