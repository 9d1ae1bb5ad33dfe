#pragma once
// Blocks to the nested-list form of a project text and back.
//
// Writing: a stack is the list of its block entries, top to bottom; an entry is the op, the
// argument values in template order (a reporter in a slot as its own entry), then the first
// and second substack for blocks with mouths (null for an empty one). Variable, list and
// parameter reporters, procedure definitions and calls have entries of their own form.
//
// Reading never fails as a whole, so a project with a damaged block still opens: an entry that
// cannot be built becomes an "undefined" command block with op "0" (an "undefined" reporter
// inside a slot), and an op the model's table lacks becomes an "undefined" block that keeps the
// op and its values, so it is written back with them. Each such entry leaves a message in
// problems(), for tools that must refuse what the app would only patch. Earlier forms of
// entries ("abs", "doForeverIf", "EventHatMorph", ...) are turned into today's blocks.
//
// A reader works for one model's block table; the blocks it makes are owned by the caller.

#include <QList>
#include <QString>
#include <QStringList>

#include "program/BlockSpec.h"
#include "text/JsonValue.h"

class Block;

class BlockIO final {
public:
    // A reader for the blocks of `table` (usually Specs::commandsFor(model)).
    explicit BlockIO(const QList<BlockSpec>& table);

    // The entries of the chain that starts at b; a null value for no block.
    static JsonValue stackToArray(const Block* b);
    // The entry of one block (its chain below is not included).
    static JsonList blockToArray(const Block* b);

    // The stack of a list of entries; its top block, or null for an empty list.
    Block* arrayToStack(const JsonList& cmdList);
    // One entry as a block; undefinedBlockType is "" for entries of a stack, "r" in a slot.
    Block* arrayToBlock(const JsonValue& cmd, const QString& undefinedBlockType);
    // The table row an entry is built from; for an op the table lacks, an "undefined" row with
    // one number slot per value. `cmd` must start with a text.
    BlockSpec specForCmd(const JsonList& cmd, const QString& undefinedBlockType) const;

    // Entries that were not built as they stand, one message each, in reading order.
    const QStringList& problems() const { return problems_; }
    // Prefixes the messages that follow ("script 2"); empty for none.
    void setContext(const QString& where) { context_ = where; }

private:
    Block* special(const JsonList& cmd, const QString& op, bool& handled);
    Block* earlierForm(const JsonList& cmd, const QString& op);
    // Puts elements from `first` on into the block's slots, then its substacks.
    void fillArgs(Block* b, const JsonList& cmd, qsizetype first);
    // asText: the value as an "undefined" block holds it (its text), for blocks of ops the
    // table lacks, which read back as "undefined" blocks: so a text written reads back the same.
    void setSlot(Block* b, int i, const JsonValue& v, bool asText = false);
    bool knows(const QString& op) const;
    Block* undefinedBlock(const QString& type);
    void problem(const QString& message);

    const QList<BlockSpec>& table_;
    QStringList problems_;
    QString context_;
};
