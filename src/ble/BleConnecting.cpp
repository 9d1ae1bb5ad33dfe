/*
 * Stops the controller's scan, or does nothing while no controller exists.
 */
#include "ble/BleConnecting.h"

#include "ble/Controller.h"
#include "shell/Globals.h"

BleConnecting::BleConnecting() = default;

void BleConnecting::removeHandle() {
    if (Globals::bleControl) Globals::bleControl->stopRefreshScan();
}
