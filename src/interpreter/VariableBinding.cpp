#include "interpreter/VariableBinding.h"

Variable* VariableBinding::bind(ProgramObj* program, const QString& name) {
    if (!program) return nullptr;
    // An equal text held in another string names the same variable: only the string is taken.
    const bool same = var_ && program == program_ && program->generation == generation_ && name == name_;
    name_ = name;
    if (same) return var_;
    var_ = program->cachedVar(name);
    program_ = program;
    generation_ = program->generation;
    return var_;
}
