/*
 * Turns block trees into nested JSON lists and back. A block is written as its op, then its
 * arguments, then one element per mouth, with reporters and substacks nested in the same form.
 * Reading runs through arrayToBlock, which tries entries with a layout of their own, then ops that
 * map to a different block, then procedure calls and the model's table; reporters and substacks
 * lead back into it. An entry of the wrong shape is noted as a problem and replaced by an
 * undefined block, so the blocks around it are still read. The caller owns the blocks that reading
 * returns.
 */
#include "program/BlockIO.h"

#include <algorithm>

#include "program/Specs.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "text/JsonUtil.h"
#include "text/NumberText.h"

namespace {

const QString kUndefined = QStringLiteral("undefined");
// Marks a block whose entry could not be read. An op that is merely missing from the table keeps
// its own name instead, through specForCmd.
const QString kUndefinedOp = QStringLiteral("0");

bool is(const QString& s, const char* text) { return s == QLatin1String(text); }

// A short form of a value for a message.
QString shown(const JsonValue& v) {
    QString text = JsonUtil::stringify(v, false);
    // Cut to 57 characters plus three dots, so the result is at most 60 long.
    if (text.size() > 60) text = text.left(57) + QStringLiteral("...");
    return text;
}

// Lets the readers treat a missing element like an empty one without checking the length first.
// The fallback is static because a reference to it is returned.
const JsonValue& element(const JsonList& cmd, size_t i) {
    static const JsonValue none;
    return i < cmd.size() ? cmd[i] : none;
}

JsonList toList(const QStringList& texts) {
    JsonList out;
    out.reserve(size_t(texts.size()));
    for (const QString& s : texts) out.emplace_back(s);
    return out;
}

JsonList toList(const QVariantList& values) {
    JsonList out;
    out.reserve(size_t(values.size()));
    for (const QVariant& v : values) out.push_back(JsonValue::fromVariant(v));
    return out;
}

int control() { return Specs::blockColor(Specs::controlCategory); }

// The number of slots a template makes.
qsizetype slotCount(const QString& spec) {
    // Counts tokens that start with % and one of the listed letters: "set %m.var to %s" gives 2.
    // The letters must stay in step with the slots Block makes, as special trims the parameter
    // names to this count.
    qsizetype n = 0;
    for (const QString& token : Block::tokenize(spec)) {
        if (token.size() < 2 || token[0] != QLatin1Char('%')) continue;
        if (QStringView(u"bcdmnsp").contains(token[1])) ++n;
    }
    return n;
}

}  // namespace

BlockIO::BlockIO(const QList<BlockSpec>& table) : table_(table) {}

// --- writing ------------------------------------------------------------------------------

JsonValue BlockIO::stackToArray(const Block* b) {
    // An empty mouth is written as this empty value and not left out, so a second substack keeps
    // its position after an empty first one.
    if (!b) return JsonValue();
    JsonList entries;
    for (; b; b = b->nextBlock()) entries.emplace_back(blockToArray(b));
    return entries;
}

JsonList BlockIO::blockToArray(const Block* b) {
    JsonList entry;
    entry.emplace_back(b->op);
    if (b->op == Specs::GET_VAR || b->op == Specs::GET_LIST) {
        entry.emplace_back(b->spec);
        return entry;
    }
    // The type is stored because it can differ from one parameter to another; without it, special
    // falls back to "r".
    if (b->op == Specs::GET_PARAM) {
        entry.emplace_back(b->spec);
        entry.emplace_back(b->type);
        return entry;
    }
    // The parameter reporters sitting in the definition are not written: special makes them again
    // from the spec and the names.
    if (b->op == Specs::PROCEDURE_DEF) {
        entry.emplace_back(b->spec);
        entry.emplace_back(toList(b->parameterNames));
        entry.emplace_back(toList(b->defaultArgValues));
        entry.emplace_back(b->warpProcFlag);
        return entry;
    }
    // A call has no table row to supply its template, so the template goes into the entry. This
    // shifts the arguments by one, which is why arrayToBlock starts them at element 2 for a call.
    if (b->op == Specs::CALL) entry.emplace_back(b->spec);
    for (const Block::Arg& a : b->normalizedArgs()) {
        // A nested list marks a reporter; setSlot relies on this when it reads the entry back.
        if (a.block) entry.emplace_back(blockToArray(a.block));
        else entry.push_back(JsonValue::fromVariant(a.slot->argValue));
    }
    if (b->canHaveSubstack1()) entry.push_back(stackToArray(b->subStack1()));
    if (b->canHaveSubstack2()) entry.push_back(stackToArray(b->subStack2()));
    return entry;
}

// --- reading ------------------------------------------------------------------------------

void BlockIO::problem(const QString& message) {
    problems_ << (context_.isEmpty() ? message : context_ + QStringLiteral(": ") + message);
}

Block* BlockIO::undefinedBlock(const QString& type) {
    return new Block(kUndefined, type.isEmpty() ? QStringLiteral(" ") : type, Block::kDefaultColor, kUndefinedOp);
}

Block* BlockIO::arrayToStack(const JsonList& cmdList) {
    std::vector<Block*> blocks;
    blocks.reserve(cmdList.size());
    for (const JsonValue& cmd : cmdList) blocks.push_back(arrayToBlock(cmd, QString()));
    // Joined from the bottom up, so every join finds its top at once.
    for (size_t i = blocks.size(); i-- > 1;) blocks[i - 1]->insertBlock(blocks[i]);
    return blocks.empty() ? nullptr : blocks.front();
}

Block* BlockIO::arrayToBlock(const JsonValue& value, const QString& undefinedBlockType) {
    const JsonList* cmd = value.list();
    if (!cmd || cmd->empty() || !cmd->front().isString()) {
        problem(cmd ? QStringLiteral("a block entry without an op: %1").arg(shown(value))
                    : QStringLiteral("a block entry that is not a list: %1").arg(shown(value)));
        return undefinedBlock(undefinedBlockType);
    }
    const QString op = cmd->front().toString();
    // A null from special has two meanings, and this flag tells them apart: not a special op, so
    // carry on, or a special op of the wrong shape, whose problem has already been noted.
    bool handled = false;
    if (Block* b = special(*cmd, op, handled)) return b;
    if (!handled) {
        if (Block* b = earlierForm(*cmd, op)) return b;
    }
    if (handled) return undefinedBlock(undefinedBlockType);  // a special entry of the wrong shape

    Block* b = nullptr;
    qsizetype first = 1;
    if (op == Specs::CALL) {
        const JsonValue& name = element(*cmd, 1);
        if (!name.isString()) {
            problem(QStringLiteral("a procedure call without a name: %1").arg(shown(value)));
            return undefinedBlock(undefinedBlockType);
        }
        b = new Block(name.toString(), QString(), Specs::procedureColor, Specs::CALL);
        first = 2;
    } else {
        const BlockSpec row = specForCmd(*cmd, undefinedBlockType);
        if (row.category == 0)  // no table row has category 0: a made-up "undefined" row
            problem(QStringLiteral("an op this model does not know: \"%1\"").arg(op));
        b = new Block(row.spec, row.type, Specs::blockColor(row.category), row.op);
    }
    fillArgs(b, *cmd, first);
    return b;
}

BlockSpec BlockIO::specForCmd(const JsonList& cmd, const QString& undefinedBlockType) const {
    QString op = cmd.empty() ? QString() : cmd.front().toString();
    // The op made of two backslashes is another name for the remainder operator, which is looked
    // up as "%".
    if (op == QLatin1String("\\\\")) op = QStringLiteral("%");
    if (const BlockSpec* row = Specs::specForOp(table_, op)) return *row;
    QString spec = kUndefined;
    // Makes a number slot for each element after the op, so fillArgs has somewhere to put the
    // values: ["foo", 1, 2] gets the spec "undefined %n %n". The op stays "foo", so writing the
    // block gives that name again.
    for (size_t i = 1; i < cmd.size(); ++i) spec += QStringLiteral(" %n");
    return BlockSpec{spec, undefinedBlockType, 0, op, {}};
}

void BlockIO::setSlot(Block* b, int i, const JsonValue& v, bool asText) {
    // Tested before the slot is looked up, because a list is a reporter whatever the kind of slot.
    // If it cannot be read, it becomes an undefined block of reporter type "r".
    if (v.isList()) {
        b->setArg(i, arrayToBlock(v, QStringLiteral("r")));
        return;
    }
    const Block::Arg a = b->getNormalizedArg(i);
    // There is no slot when the index is out of range or a reporter already sits there; the value
    // is then dropped without a message.
    if (!a.slot) return;
    // With asText even a menu slot gets text: 5 is stored as "5", where it would otherwise stay a
    // number. Callers ask for this when the model's table lacks the op.
    if (asText && !v.isObject()) {
        b->setArg(i, v.isNumber() ? NumberText::fromNumber(v.toNumber()) : v.isNull() ? QString() : v.toVariant().toString());
    } else if (v.isObject()) {
        problem(QStringLiteral("an object where a value of \"%1\" belongs").arg(b->op));
        b->setArg(i, QVariant());
    } else if (v.isNumber() && a.slot->hasInput()) {
        // Typed slots hold the text of their number, written by the app's one rule.
        b->setArg(i, NumberText::fromNumber(v.toNumber()));
    } else {
        b->setArg(i, v.toVariant());
    }
}

bool BlockIO::knows(const QString& op) const { return Specs::specForOp(table_, op) != nullptr; }

void BlockIO::fillArgs(Block* b, const JsonList& cmd, qsizetype first) {
    // The count is taken once; a reporter placed by setSlot fills an argument's position and adds
    // none.
    const int n = int(b->args().size());
    for (int i = 0; i < n; ++i) {
        const size_t at = size_t(first + i);
        if (at < cmd.size()) {
            setSlot(b, i, cmd[at]);
        } else {
            const Block::Arg a = b->getNormalizedArg(i);
            // A Boolean slot with no element gets false, the other kinds an empty value, instead
            // of keeping what the template gave them.
            const bool boolean = a.slot && a.slot->type == QLatin1String("b");
            b->setArg(i, boolean ? QVariant(false) : QVariant());
        }
    }
    // Elements after the arguments are mouths in order. For an if-else entry with one condition,
    // element 2 is mouth 0 and element 3 is mouth 1. The count also advances past a skipped
    // element, so a null first mouth does not move the second stack up.
    int mouth = 0;
    for (size_t at = size_t(first + n); at < cmd.size(); ++at, ++mouth) {
        const JsonValue& sub = cmd[at];
        const bool fits = (mouth == 0 && b->canHaveSubstack1()) || (mouth == 1 && b->canHaveSubstack2());
        if (!fits) {
            problem(QStringLiteral("\"%1\" takes no element %2: %3").arg(b->op).arg(at).arg(shown(sub)));
            continue;
        }
        if (sub.isNull()) continue;
        const JsonList* list = sub.list();
        if (!list) {
            problem(QStringLiteral("a substack of \"%1\" that is not a list: %2").arg(b->op, shown(sub)));
            continue;
        }
        // An empty list gives no stack, and the mouth stays empty.
        if (Block* stack = arrayToStack(*list)) {
            if (mouth == 0) b->insertBlockSub1(stack);
            else b->insertBlockSub2(stack);
        }
    }
}

// Returns the block, or null. On null, handled is true if the op was recognised but its shape was
// wrong, with the problem noted here, and false if the caller should go on trying.
Block* BlockIO::special(const JsonList& cmd, const QString& op, bool& handled) {
    const JsonValue& e1 = element(cmd, 1);
    const JsonValue& e2 = element(cmd, 2);
    auto wrongShape = [&] {
        handled = true;
        problem(QStringLiteral("a \"%1\" entry of the wrong shape: %2").arg(op, shown(JsonValue(cmd))));
        return nullptr;
    };

    if (op == Specs::GET_VAR || op == Specs::GET_LIST) {
        if (!e1.isString()) return wrongShape();
        return new Block(e1.toString(), QStringLiteral("r"), Specs::variableColor, op);
    }
    if (op == Specs::PROCEDURE_DEF) {
        if (!e1.isString() || !(e2.isList() || e2.isNull())) return wrongShape();
        auto* b = new Block(e1.toString(), QStringLiteral("p"), Specs::procedureColor, Specs::PROCEDURE_DEF);
        QStringList names;
        // A name that is not a string is kept as its short text instead of being skipped, so the
        // later names still line up with their slots.
        for (const JsonValue& name : e2.toList()) names << (name.isString() ? name.toString() : shown(name));
        for (const JsonValue& v : element(cmd, 3).toList()) {
            if (v.isList() || v.isObject()) problem(QStringLiteral("a parameter default that is no value: %1").arg(shown(v)));
            b->defaultArgValues << (v.isList() || v.isObject() ? QVariant() : v.toVariant());
        }
        b->warpProcFlag = element(cmd, 4).toBool();
        // The declaration gets a parameter reporter per slot of the template; names beyond the
        // slots are kept for the file but get none.
        b->parameterNames = names.mid(0, slotCount(e1.toString()));
        // The constructor built the row before the names were known, so it is built again now.
        // With one slot and three names, setSpec sees one name; the full list is put back
        // afterwards so that blockToArray writes all three.
        b->setSpec(e1.toString());
        b->parameterNames = names;
        return b;
    }
    if (op == Specs::GET_PARAM) {
        if (!e1.isString() || !(e2.isString() || e2.isNull())) return wrongShape();
        return new Block(e1.toString(), e2.isString() ? e2.toString() : QStringLiteral("r"), Specs::parameterColor,
                         Specs::GET_PARAM);
    }
    // The entry holds the variable, then the operation, then the value, so the operation in
    // element 2 picks the block and elements 1 and 3 fill its two slots.
    if (is(op, "changeVariable")) {
        const QString which = e2.toString();
        if (which != Specs::SET_VAR && which != Specs::CHANGE_VAR) return nullptr;  // not special: an unknown op
        auto* b = which == Specs::SET_VAR
                      ? new Block(QStringLiteral("set %m.var to %s"), QStringLiteral(" "), Specs::variableColor, which)
                      : new Block(QStringLiteral("change %m.var by %n"), QStringLiteral(" "), Specs::variableColor, which);
        setSlot(b, 0, e1);
        setSlot(b, 1, element(cmd, 3));
        return b;
    }
    if (is(op, "EventHatMorph")) {
        // A name such as "Stage-StartClicked" stands for the green flag; any other value is taken
        // as the message of a receive hat.
        if (e1.isString() && e1.toString().endsWith(QLatin1String("-StartClicked")))
            return new Block(QStringLiteral("when @greenFlag clicked"), QStringLiteral("h"), control(),
                             QStringLiteral("whenGreenFlag"));
        auto* b = new Block(QStringLiteral("when I receive %m.broadcast"), QStringLiteral("h"), control(),
                            QStringLiteral("whenIReceive"));
        setSlot(b, 0, e1, !knows(b->op));
        return b;
    }
    if (is(op, "MouseClickEventHatMorph"))
        return new Block(QStringLiteral("when I am clicked"), QStringLiteral("h"), control(), QStringLiteral("whenClicked"));
    if (is(op, "KeyEventHatMorph")) {
        auto* b = new Block(QStringLiteral("when %m.key key pressed"), QStringLiteral("h"), control(),
                            QStringLiteral("whenKeyPressed"));
        setSlot(b, 0, e1, !knows(b->op));
        return b;
    }
    if (is(op, "stopScripts")) {
        // Anything that begins with "other scripts" is stored as the one item "other scripts in
        // sprite", and the block gets the plain command type instead of "f".
        const bool others = e1.isString() && e1.toString().startsWith(QLatin1String("other scripts"));
        auto* b = new Block(QStringLiteral("stop %m.stop"), others ? QStringLiteral(" ") : QStringLiteral("f"), control(),
                            QStringLiteral("stopScripts"));
        if (others) b->setArg(0, QStringLiteral("other scripts in sprite"));
        else setSlot(b, 0, e1);
        return b;
    }
    return nullptr;
}

// Runs before the table lookup, so the ops named here are replaced even if the model's table has a
// row for them. It returns null for any other op.
Block* BlockIO::earlierForm(const JsonList& cmd, const QString& op) {
    const JsonValue& e1 = element(cmd, 1);
    auto stop = [](const char* which) {
        auto* b = new Block(QStringLiteral("stop %m.stop"), QStringLiteral("f"), control(), QStringLiteral("stopScripts"));
        b->setArg(0, QString::fromLatin1(which));
        return b;
    };
    if (is(op, "abs") || is(op, "sqrt")) {
        auto* b = new Block(QStringLiteral("%m.mathOp of %n"), QStringLiteral("r"),
                            Specs::blockColor(Specs::operatorsCategory), QStringLiteral("computeFunction:of:"));
        // The op itself becomes the menu choice: ["abs", -5] turns into the mathOp block with
        // "abs" in slot 0 and -5 in slot 1.
        b->setArg(0, op);
        setSlot(b, 1, e1);
        return b;
    }
    if (is(op, "doReturn")) return stop("this script");
    if (is(op, "stopAll")) return stop("all");
    if (is(op, "showBackground:")) {
        auto* b = new Block(QStringLiteral("switch backdrop to %m.backdrop"), QStringLiteral(" "),
                            Specs::blockColor(Specs::looksCategory), QStringLiteral("startScene"));
        setSlot(b, 0, e1, !knows(b->op));
        return b;
    }
    if (is(op, "nextBackground"))
        return new Block(QStringLiteral("next background"), QStringLiteral(" "), Specs::blockColor(Specs::looksCategory),
                         QStringLiteral("nextScene"));
    // One entry becomes two blocks: a forever loop whose mouth holds an if with the condition and
    // the body. A missing condition is read as false, and an empty body leaves the if without a
    // substack.
    if (is(op, "doForeverIf")) {
        auto* forever = new Block(QStringLiteral("forever"), QStringLiteral("cf"), control(), QStringLiteral("doForever"));
        auto* doIf = new Block(QStringLiteral("if %b then"), QStringLiteral("c"), control(), QStringLiteral("doIf"));
        setSlot(doIf, 0, e1.isNull() ? JsonValue(false) : e1);
        if (const JsonList* body = element(cmd, 2).list()) {
            if (Block* stack = arrayToStack(*body)) doIf->insertBlockSub1(stack);
        }
        forever->insertBlockSub1(doIf);
        return forever;
    }
    return nullptr;
}
