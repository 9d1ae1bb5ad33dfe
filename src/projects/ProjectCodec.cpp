/*
 * Converts a program to its JSON project text and back. Writing walks each script downwards, with
 * stackToArray and blockToArray calling each other for nested stacks; reading mirrors this with
 * arrayToStack and arrayToBlock. The public calls go through one shared pair of functions, so an
 * exchange by `use` affects later calls everywhere. Reading looks ops up in the current model's
 * table, so the right model has to be selected before a text is read.
 */
#include "projects/ProjectCodec.h"

#include "blocklang/Specs.h"
#include "blocks/Block.h"
#include "blocks/BlockArg.h"
#include "interpreter/ProgramObj.h"
#include "interpreter/Variable.h"
#include "projects/JsonUtil.h"

namespace {

JsonValue valueOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return JsonValue(v.toBool());
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) return JsonValue(v.toDouble());
    return JsonValue(v.toString());
}

JsonValue stackToArray(const Block* b);

JsonValue blockToArray(const Block* b) {
    JsonList entry;
    entry.push_back(b->op);
    // A variable reporter stores its name in spec, so the name is written as the one element after
    // the op.
    if (b->op == Specs::GET_VAR) {
        entry.push_back(b->spec);
        return entry;
    }
    // A reporter in a slot becomes a nested list and a plain slot a bare value, which is how
    // arrayToBlock tells them apart: 5 stays 5, a reporter for x becomes ["readVariable","x"].
    for (const Block::Arg& a : b->args()) entry.push_back(a.block ? blockToArray(a.block) : valueOf(a.slot->argValue));
    // An empty first mouth still writes an element, so the second mouth keeps its position.
    if (b->canHaveSubstack1()) entry.push_back(stackToArray(b->subStack1()));
    if (b->canHaveSubstack2()) entry.push_back(stackToArray(b->subStack2()));
    return entry;
}

JsonValue stackToArray(const Block* b) {
    if (!b) return JsonValue();
    JsonList list;
    for (; b; b = b->nextBlock()) list.push_back(blockToArray(b));
    return list;
}

Block* arrayToStack(const JsonList& cmds);

// Null, lists and objects end up as empty text.
QVariant variantOf(const JsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isNumber()) return v.toNumber();
    if (v.isString()) return v.toString();
    return QString();
}

Block* arrayToBlock(const JsonList& cmd, const QString& undefinedType) {
    // Null tells the caller that no block could be made: arrayToStack puts a placeholder there, a
    // slot keeps what its new block gave it.
    if (cmd.empty() || !cmd[0].isString()) return nullptr;
    const QString op = cmd[0].toString();
    if (op == Specs::GET_VAR)
        return new Block(cmd.size() > 1 ? cmd[1].toString() : QString(), QStringLiteral("r"), Specs::variableColor, op);
    Block* b = nullptr;
    if (const BlockSpec* row = Specs::specForOp(Specs::currentCommands(), op)) {
        b = new Block(row->spec, row->type, Specs::blockColor(row->category), row->op);
    } else {
        // One %n per element gives each a slot: ["foo",1,2] becomes "undefined %n %n". The block
        // keeps its op, so a later write still names foo.
        QString spec = QStringLiteral("undefined");
        for (size_t i = 1; i < cmd.size(); ++i) spec += QStringLiteral(" %n");
        b = new Block(spec, undefinedType, Specs::blockColor(0), op);
    }
    const int n = int(b->args().size());
    for (int i = 0; i < n; ++i) {
        const size_t at = size_t(i) + 1;
        // A text with fewer elements than the block has slots leaves the remaining slots empty,
        // not at their defaults.
        if (at >= cmd.size()) {
            b->setArg(i, QVariant(QString()));
        } else if (const JsonList* l = cmd[at].list()) {
            if (Block* r = arrayToBlock(*l, QStringLiteral("r"))) b->setArg(i, r);
        } else {
            b->setArg(i, variantOf(cmd[at]));
        }
    }
    int mouth = 0;
    // Elements past the slots are mouths: with one slot, element 2 is the first mouth and element
    // 3 the second. The count advances for null elements too. A stack that finds no mouth is
    // deleted here, as nothing else holds it.
    for (size_t at = size_t(n) + 1; at < cmd.size(); ++at, ++mouth) {
        const JsonList* l = cmd[at].list();
        Block* sub = l ? arrayToStack(*l) : nullptr;
        if (mouth == 0 && b->canHaveSubstack1() && sub) b->insertBlockSub1(sub);
        else if (mouth == 1 && b->canHaveSubstack2() && sub) b->insertBlockSub2(sub);
        else delete sub;
    }
    return b;
}

Block* arrayToStack(const JsonList& cmds) {
    Block* top = nullptr;
    Block* last = nullptr;
    for (const JsonValue& v : cmds) {
        Block* b = v.list() ? arrayToBlock(*v.list(), QString()) : nullptr;
        // The placeholder keeps the blocks below it in the chain, so the result is null only for
        // an empty list.
        if (!b) b = new Block(QStringLiteral("undefined"), QString(), Block::kDefaultColor, QStringLiteral("0"));
        if (last) last->insertBlock(b);
        else top = b;
        last = b;
    }
    return top;
}

QString basicWrite(const ProgramObj& program) {
    JsonObject obj;
    obj.insert(QStringLiteral("objName"), program.objName);
    if (!program.variables().empty()) {
        JsonList vars;
        for (const auto& v : program.variables()) {
            JsonObject o;
            o.insert(QStringLiteral("name"), v->name);
            o.insert(QStringLiteral("value"), valueOf(v->value));
            o.insert(QStringLiteral("isPersistent"), v->isPersistent);
            vars.push_back(std::move(o));
        }
        obj.insert(QStringLiteral("variables"), std::move(vars));
    }
    if (!program.scripts.isEmpty()) {
        JsonList scripts;
        for (const Block* top : program.scripts) scripts.push_back(JsonList{top->x, top->y, stackToArray(top)});
        obj.insert(QStringLiteral("scripts"), std::move(scripts));
    }
    return JsonUtil::stringify(JsonValue(std::move(obj)));
}

bool basicRead(const QString& text, ProgramObj& program, QString* error) {
    const JsonUtil::Parsed parsed = JsonUtil::parse(text);
    if (!parsed.ok() || !parsed.value.isObject()) {
        if (error) *error = parsed.ok() ? QStringLiteral("not a project") : parsed.error;
        return false;
    }
    const JsonObject& obj = parsed.value.toObject();
    // Clearing waits until the text has proved to be an object; both failure exits lie above.
    program.clearScripts();
    program.clearVariables();
    program.objName = obj.value(u"objName").toString();
    for (const JsonValue& v : obj.value(u"variables").toList()) {
        const JsonObject& o = v.toObject();
        program.addVariable(o.value(u"name").toString(), o.contains(u"value") ? o.value(u"value").toVariant() : QVariant());
    }
    for (const JsonValue& s : obj.value(u"scripts").toList()) {
        const JsonList& entry = s.toList();
        // A malformed script is skipped and the rest still load.
        if (entry.size() < 3 || !entry[2].list()) continue;
        Block* top = arrayToStack(*entry[2].list());
        if (!top) continue;
        top->x = entry[0].toNumber();
        top->y = entry[1].toNumber();
        program.scripts << top;
    }
    return true;
}

}  // namespace

// The pair is created with the built-in functions on the first call and returned by reference, so
// `use` changes it in place.
ProjectCodec::Impl& ProjectCodec::impl() {
    static Impl current{basicWrite, basicRead};
    return current;
}

QString ProjectCodec::write(const ProgramObj& program) { return impl().write(program); }

bool ProjectCodec::read(const QString& text, ProgramObj& program, QString* error) {
    return impl().read(text, program, error);
}

// Each half is chosen separately: an Impl with only `write` set also puts `read` back to the
// built-in one.
void ProjectCodec::use(Impl i) {
    impl().write = i.write ? std::move(i.write) : basicWrite;
    impl().read = i.read ? std::move(i.read) : basicRead;
}
