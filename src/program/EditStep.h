#pragma once
// One user action on a program's scripts, as the difference between the snapshots taken before
// and after it: the blocks whose place, number or slot values changed (each with both entries),
// the stacking order of the top blocks and the variables, both when they changed. It holds only
// what changed, so undoing a move on a large canvas touches the moved blocks alone.
//
// A block that exists on one side only (a copy dropped from the palette) counts as off the
// surface on the other; what hangs inside such a block rides along with it and is not listed.

#include <QList>
#include <QSet>
#include <vector>

#include "program/ScriptSnapshot.h"

class EditStep {
public:
    struct Change {
        Block* block = nullptr;
        ScriptSnapshot::Entry before, after;
    };

    static EditStep between(const ScriptSnapshot& before, const ScriptSnapshot& after);

    bool empty() const { return changes.isEmpty() && !orderChanged() && !variablesChanged(); }
    bool orderChanged() const { return orderBefore != orderAfter; }
    bool variablesChanged() const { return variablesBefore != variablesAfter; }
    // Whether only the slot values of one block changed, and which: a run of typing.
    const Change* onlySlotsOf() const;
    void addBlocksTo(QSet<const Block*>& out) const;

    QList<Change> changes;
    QList<Block*> orderBefore, orderAfter;
    std::vector<Variable*> variablesBefore, variablesAfter;
    // The history's serial of the state after this step.
    quint64 id = 0;
};
