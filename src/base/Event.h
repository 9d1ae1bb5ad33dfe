#pragma once
// A named event with optional data, as sent on the global dispatcher and on display objects.

#include <QString>
#include <QVariant>

class QObject;

struct Event {
    Event(QString type_, QVariant data_ = {}, bool bubbles_ = false)
        : type(std::move(type_)), data(std::move(data_)), bubbles(bubbles_) {}

    QString type;
    QVariant data;
    bool bubbles = false;
    QObject* target = nullptr;         // where it was dispatched
    QObject* currentTarget = nullptr;  // whose listeners run now
    bool propagationStopped = false;

    void stopPropagation() { propagationStopped = true; }
};
