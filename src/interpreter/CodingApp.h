#pragma once
// What the interpreter needs of the screen (or tool) that runs it: a way to write a message to
// the robot, word that threads started or have all stopped (the coding screen disables and
// enables its Play button), and word of a script it had to stop on its own, for the user. The
// coding screen and the headless project runner implement it.

#include <QString>

class CodingApp {
public:
    virtual ~CodingApp() = default;

    // Writes one message to the robot through the link controller, unchanged.
    virtual void sendData(const QString& text) = 0;
    virtual void threadStarted() {}
    virtual void threadStoped() {}
    // The interpreter stopped one script on its own; `why` is an English message for the user,
    // translated where it is shown.
    virtual void scriptStopped(const QString& /*why*/) {}
};
