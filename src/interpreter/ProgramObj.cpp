/*
 * Keeps a program's scripts and variables and finds them by name with linear searches. varCache
 * holds raw pointers to objects owned by variables_, so dropping variables also empties the cache
 * and raises generation, which makes bindings held elsewhere look up again.
 */
#include "interpreter/ProgramObj.h"

#include "blocks/Block.h"
#include "interpreter/Variable.h"

// Defined here because destroying the unique_ptr members needs the complete Variable type.
ProgramObj::ProgramObj() = default;
ProgramObj::~ProgramObj() = default;

Variable* ProgramObj::addVariable(const QString& name, const QVariant& value) {
    variables_.push_back(std::make_unique<Variable>(name, value));
    // The pointer stays valid when the vector grows, since only the unique_ptr moves. Names are
    // not checked for duplicates; lookupVar finds the earliest.
    return variables_.back().get();
}

QStringList ProgramObj::varNames() const {
    QStringList names;
    for (const auto& v : variables_) names << v->name;
    return names;
}

void ProgramObj::allBlocksDo(const std::function<void(Block*)>& f) const {
    for (Block* top : scripts)
        if (top) top->allBlocksDo(f);
}

QList<Block*> ProgramObj::allBlocks() const {
    QList<Block*> all;
    allBlocksDo([&all](Block* b) { all << b; });
    return all;
}

Variable* ProgramObj::lookupVar(const QString& name) const {
    for (const auto& v : variables_)
        if (v->name == name) return v.get();
    return nullptr;
}

Variable* ProgramObj::lookupOrCreateVar(const QString& name) {
    if (Variable* v = lookupVar(name)) return v;
    return addVariable(name, 0.0);
}

Variable* ProgramObj::cachedVar(const QString& name) {
    auto it = varCache.constFind(name);
    if (it != varCache.constEnd()) return it.value();
    Variable* v = lookupOrCreateVar(name);
    varCache.insert(name, v);
    return v;
}

Block* ProgramObj::lookupProcedure(const QString& name) const {
    for (Block* top : scripts)
        if (top && top->op == QLatin1String("procDef") && top->spec == name) return top;
    return nullptr;
}

void ProgramObj::clearCaches() {
    ++generation;
    varCache.clear();
    procCache.clear();
}

void ProgramObj::clearScripts() {
    scripts.clear();
    objName = UNNAMED;
    procCache.clear();
}

void ProgramObj::deleteScripts() {
    // Copied first, because clearScripts() empties the list.
    const QList<Block*> old = scripts;
    clearScripts();
    qDeleteAll(old);
}

void ProgramObj::clearVariables() {
    ++generation;
    // The cached pointers go before the variables they point to.
    varCache.clear();
    variables_.clear();
}

void ProgramObj::numberBlocks() const {
    quint32 next = 1;
    allBlocksDo([&next](Block* b) { b->ID = next++; });
}
