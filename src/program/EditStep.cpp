/*
 * Compares two snapshots block by block and keeps only what differs. between() walks the later
 * snapshot for changed and new blocks, then the earlier one for vanished ones, and fills the order
 * and variable lists in pairs, so an unequal pair is itself the sign of a change. onlySlotsOf()
 * and addBlocksTo() read that result.
 */
#include "program/EditStep.h"

namespace {

using Entry = ScriptSnapshot::Entry;

// What a block absent from a snapshot is there: off the surface, otherwise as on the other side.
Entry absentAs(const Entry& other) {
    Entry e = other;
    e.place = ScriptSnapshot::Place{};
    return e;
}

// Whether a block absent from `side` only rides along inside another absent block.
bool ridesAlong(const Entry& present, const ScriptSnapshot& side) {
    // If a new block A holds a new reporter R, only A is listed: R's parent A is missing from
    // `side` too.
    return present.place.parent && !side.entries.contains(present.place.parent);
}

}  // namespace

EditStep EditStep::between(const ScriptSnapshot& before, const ScriptSnapshot& after) {
    EditStep s;
    for (auto it = after.entries.constBegin(); it != after.entries.constEnd(); ++it) {
        auto was = before.entries.constFind(it.key());
        if (was != before.entries.constEnd()) {
            if (!(was.value() == it.value())) s.changes << Change{it.key(), was.value(), it.value()};
        } else if (!ridesAlong(it.value(), before)) {
            s.changes << Change{it.key(), absentAs(it.value()), it.value()};
        }
    }
    for (auto it = before.entries.constBegin(); it != before.entries.constEnd(); ++it)
        if (!after.entries.contains(it.key()) && !ridesAlong(it.value(), after))
            s.changes << Change{it.key(), it.value(), absentAs(it.value())};
    if (before.order != after.order) {
        s.orderBefore = before.order;
        s.orderAfter = after.order;
    }
    // The lists hold pointers, so a variable that only got another value does not count as a
    // change.
    if (before.variables != after.variables) {
        s.variablesBefore = before.variables;
        s.variablesAfter = after.variables;
    }
    return s;
}

const EditStep::Change* EditStep::onlySlotsOf() const {
    if (changes.size() != 1 || orderChanged() || variablesChanged()) return nullptr;
    const Change& c = changes.front();
    // With place and number equal, only the slot values can have made the entries differ in
    // between().
    return c.before.place == c.after.place && c.before.id == c.after.id ? &c : nullptr;
}

void EditStep::addBlocksTo(QSet<const Block*>& out) const {
    for (const Change& c : changes) out.insert(c.block);
    for (Block* b : orderBefore) out.insert(b);
    for (Block* b : orderAfter) out.insert(b);
}
