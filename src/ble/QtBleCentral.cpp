/*
 * Hands the parent to BleCentral; the other answers stand inline in the header.
 */
#include "ble/QtBleCentral.h"

QtBleCentral::QtBleCentral(QObject* parent) : BleCentral(parent) {}
QtBleCentral::~QtBleCentral() = default;
