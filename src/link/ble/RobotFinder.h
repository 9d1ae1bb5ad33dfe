#pragma once
// Sends a model's find signal (FindSignal) over the link, each text at its time on the frame
// clock. A text whose time comes after the link went down is dropped by the link, as always.

#include <QString>

class Controller;

class RobotFinder {
public:
    // False when the model has no signal or there is no link to send it on.
    static bool find(Controller* link, const QString& model);
};
