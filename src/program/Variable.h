#pragma once
// A program variable: a name (compared exactly, case matters) and a value that is a number, a
// text or a Boolean, 0 when new. Variables are never deleted or renamed while a program is open;
// a run leaves its last value, and that is what a save writes.
//
// In a project text a variable is the object {"name", "value", "isPersistent"}, keys in that
// order; writeJSON writes it through the project writer.

#include <QString>
#include <QVariant>

#include "text/JsonWritable.h"

class Variable final : public JsonWritable {
public:
    explicit Variable(QString varName, QVariant initial = 0.0) : name(std::move(varName)), value(std::move(initial)) {}

    QString name;
    QVariant value;
    bool isPersistent = false;

    void writeJSON(JsonUtil& json) const override;
};
