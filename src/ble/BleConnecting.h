#pragma once
// The full-screen overlay through which the user connects a robot. (First form: a cover with
// its close button; scanning and the device list come with the link.)

#include "platform/display/Node.h"

class BleConnecting : public Node {
    Q_OBJECT
public:
    static inline const QString CENTRALSRATE = QStringLiteral("centralState");

    BleConnecting();
    // Stops scanning and detaches the overlay's listeners before Root removes it.
    void removeHandle();
};
