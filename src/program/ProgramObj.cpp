/*
 * Holds a program's variables and script list, walks the blocks, and turns the whole into project
 * text and back. eachBlock() is the one traversal behind listing, numbering and deletion, so these
 * agree on the order of blocks. Opening a project takes readJSON() first, which checks the shapes
 * before replacing anything and parks the script entries in fileScripts_, then
 * instantiateFromJSON(), which builds them into scripts. varCache holds plain pointers to
 * variables, so code that drops or reinserts one also empties it and raises generation.
 */
#include "program/ProgramObj.h"

#include <algorithm>

#include "program/Block.h"
#include "program/Specs.h"
#include "program/Variable.h"
#include "program/BlockIO.h"
#include "text/JsonUtil.h"

ProgramObj::ProgramObj() = default;
ProgramObj::~ProgramObj() = default;

Variable* ProgramObj::addVariable(const QString& name, const QVariant& value) {
    // The name is not checked for duplicates; lookupVar() goes on finding the earlier one. The
    // pointer returned stays valid as the vector grows, since only the unique_ptr moves.
    variables_.push_back(std::make_unique<Variable>(name, value));
    return variables_.back().get();
}

std::unique_ptr<Variable> ProgramObj::takeVariable(const Variable* v) {
    auto it = std::find_if(variables_.begin(), variables_.end(), [v](const auto& own) { return own.get() == v; });
    if (it == variables_.end()) return nullptr;
    std::unique_ptr<Variable> taken = std::move(*it);
    variables_.erase(it);
    clearCaches();  // a block may hold the variable at hand
    return taken;
}

void ProgramObj::insertVariable(int index, std::unique_ptr<Variable> v) {
    if (!v) return;
    // An index past the end appends: with 3 variables, 7 becomes 3, and -1 becomes 0.
    index = std::clamp(index, 0, int(variables_.size()));
    variables_.insert(variables_.begin() + index, std::move(v));
    // While the variable was out, cachedVar() may have created another of the same name, and the
    // cache would go on giving that one.
    clearCaches();
}

QStringList ProgramObj::varNames() const {
    QStringList names;
    for (const auto& v : variables_) names << v->name;
    return names;
}

namespace {
// Every block of a stack in the order of Block::allBlocksDo, without recursing: stacks of many
// thousand blocks are chains that deep.
void eachBlock(Block* top, const std::function<void(Block*)>& f) {
    std::vector<Block*> todo{top};
    while (!todo.empty()) {
        Block* b = todo.back();
        todo.pop_back();
        // f runs before the links of b are read, so it must not delete b; deleteStacks() collects
        // the blocks first for that reason.
        f(b);
        // Last pushed is first out, so the links go on in reverse: next block, second stack, first
        // stack, then the arguments from last to first.
        if (Block* next = b->nextBlock()) todo.push_back(next);
        if (Block* sub = b->subStack2()) todo.push_back(sub);
        if (Block* sub = b->subStack1()) todo.push_back(sub);
        const QList<Block::Arg>& args = b->args();
        for (qsizetype i = args.size(); i-- > 0;)
            if (args[i].block) todo.push_back(args[i].block);
    }
}
}  // namespace

void ProgramObj::allBlocksDo(const std::function<void(Block*)>& f) const {
    for (Block* top : scripts)
        if (top) eachBlock(top, f);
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
    // Copied because clearScripts() empties the list, which thus holds no pointer to a deleted
    // block.
    const QList<Block*> old = scripts;
    clearScripts();
    deleteStacks(old);
}

void ProgramObj::deleteStacks(const QList<Block*>& tops) {
    // Innermost and lowest blocks first, so no deletion recurses down a long chain.
    std::vector<Block*> all;
    for (Block* top : tops)
        if (top) eachBlock(top, [&all](Block* b) { all.push_back(b); });
    // For A with a reporter R and a next block B the list is A, R, B, so B goes first and A last.
    for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
}

void ProgramObj::clearVariables() {
    ++generation;
    varCache.clear();
    variables_.clear();
}

void ProgramObj::numberBlocks() const {
    quint32 next = 1;
    // Snapshots hold the ID, so numbering between two of them makes renumbered blocks appear as
    // changes in an EditStep.
    allBlocksDo([&next](Block* b) { b->ID = next++; });
}

void ProgramObj::writeJSON(JsonUtil& json) const {
    json.writeKeyValue(QStringLiteral("objName"), objName);
    if (!variables_.empty()) {
        JsonList vars;
        vars.reserve(variables_.size());
        for (const auto& v : variables_) vars.emplace_back(v.get());
        json.writeKeyValue(QStringLiteral("variables"), std::move(vars));
    }
    if (!scripts.isEmpty()) {
        JsonList entries;
        entries.reserve(size_t(scripts.size()));
        for (const Block* top : scripts)
            if (top) entries.emplace_back(JsonList{JsonValue(top->x), JsonValue(top->y), BlockIO::stackToArray(top)});
        json.writeKeyValue(QStringLiteral("scripts"), std::move(entries));
    }
}

namespace {
bool refuse(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}
}  // namespace

bool ProgramObj::readJSON(const JsonValue& jsonObj, QString* error) {
    const JsonObject* o = jsonObj.object();
    if (!o) return refuse(error, QStringLiteral("the text is no project: not an object"));
    const JsonValue* name = o->find(u"objName");
    if (!name || !name->isString()) return refuse(error, QStringLiteral("the project has no \"objName\" text"));
    // writeJSON() leaves out both keys when there is nothing to list, so null passes the checks.
    const JsonValue& vars = o->value(u"variables");
    const JsonValue& scriptList = o->value(u"scripts");
    if (!vars.isNull() && !vars.isList()) return refuse(error, QStringLiteral("\"variables\" is not a list"));
    if (!scriptList.isNull() && !scriptList.isList()) return refuse(error, QStringLiteral("\"scripts\" is not a list"));
    int k = 0;
    for (const JsonValue& v : vars.toList()) {
        ++k;
        const JsonObject* record = v.object();
        if (!record || !record->value(u"name").isString())
            return refuse(error, QStringLiteral("variable %1 is not an object with a \"name\" text").arg(k));
        // A value is a number, a text or a Boolean; anything else could not be saved as read.
        const JsonValue& value = record->value(u"value");
        if (value.isList() || value.isObject())
            return refuse(error, QStringLiteral("variable %1 has a value that is no number, text or Boolean").arg(k));
    }
    k = 0;
    for (const JsonValue& s : scriptList.toList()) {
        ++k;
        const JsonList* entry = s.list();
        // The size test comes before the indexing, which keeps it in range. instantiateFromJSON()
        // relies on this shape and does not check it again. A second entry of [10, 20] is refused
        // as script 2.
        if (!entry || entry->size() < 3 || !(*entry)[0].isNumber() || !(*entry)[1].isNumber() || !(*entry)[2].isList())
            return refuse(error, QStringLiteral("script %1 is not a list of x, y and a stack").arg(k));
    }

    // Nothing below refuses any more, so a refused value has changed nothing in the program.
    clearScripts();
    clearVariables();
    objName = name->toString();
    for (const JsonValue& v : vars.toList()) {
        const JsonObject& record = v.toObject();
        const JsonValue* value = record.find(u"value");
        // A record without a "value" key gives a variable with an invalid QVariant.
        addVariable(record.value(u"name").toString(), value ? value->toVariant() : QVariant());
    }
    fileScripts_ = scriptList.toList();
    return true;
}

QStringList ProgramObj::instantiateFromJSON(const QList<BlockSpec>& table) {
    BlockIO io(table);
    int k = 0;
    for (const JsonValue& s : fileScripts_) {
        // k counts entries that yield no stack too, so messages number the scripts as the file
        // does.
        io.setContext(QStringLiteral("script %1").arg(++k));
        const JsonList& entry = s.toList();
        Block* top = io.arrayToStack(entry[2].toList());
        if (!top) continue;
        top->x = entry[0].toNumber();
        top->y = entry[1].toNumber();
        scripts << top;
    }
    // A second call without a new readJSON() adds no scripts.
    fileScripts_.clear();
    return io.problems();
}

QStringList ProgramObj::instantiateFromJSON() { return instantiateFromJSON(Specs::currentCommands()); }
