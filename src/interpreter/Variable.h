#pragma once
// A program variable: a name (compared exactly, case matters) and a value that is a number, a
// text or a Boolean, 0 when new. Variables are never deleted or renamed while a program is open;
// a run leaves its last value, and that is what a save writes.

#include <QString>
#include <QVariant>

class Variable final {
public:
    explicit Variable(QString varName, QVariant initial = 0.0) : name(std::move(varName)), value(std::move(initial)) {}

    QString name;
    QVariant value;
    bool isPersistent = false;
};
