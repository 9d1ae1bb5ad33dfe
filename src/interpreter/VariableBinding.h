#pragma once
// The variable a variable block names, found once and kept at hand: it is looked up again only
// when the name, the program or the program's generation is no longer the one it was found for
// (the user picked another name, a project was installed, the variables were dropped).

#include <QString>

#include "program/ProgramObj.h"

class Variable;

class VariableBinding final {
public:
    // The variable of that name in the program, made when it is missing; none without a program.
    Variable* resolve(ProgramObj* program, const QString& name) {
        if (var_ && program == program_ && program->generation == generation_ && sameName(name)) return var_;
        return bind(program, name);
    }

private:
    bool sameName(const QString& name) const {
        // The slot's text is usually the very string seen last time.
        return name.constData() == name_.constData() && name.size() == name_.size();
    }
    Variable* bind(ProgramObj* program, const QString& name);

    QString name_;
    Variable* var_ = nullptr;
    ProgramObj* program_ = nullptr;
    quint64 generation_ = 0;
};
