/*
 * Records where blocks sit as a flat map from block to entry. take() starts a walk at each top
 * block, and walk() gives each block linked below or inside it a place that names its parent.
 * Blocks and variables are held as plain pointers, so a snapshot owns none of them.
 */
#include "program/ScriptSnapshot.h"

#include "program/Block.h"
#include "program/BlockArg.h"

QVector<QVariant> ScriptSnapshot::slotValues(const Block* b) {
    QVector<QVariant> out;
    const QList<Block::Item>& items = b->labelsAndArgs();
    out.reserve(items.size());
    // One value goes in per item, so index i here is item i of the row: for a label and then a
    // slot, the slot's value is at 1.
    for (const Block::Item& item : items) out << (item.kind == Block::Item::Slot && item.slot ? item.slot->argValue : QVariant());
    return out;
}

void ScriptSnapshot::walk(Block* top, Place place) {
    std::vector<std::pair<Block*, Place>> pending{{top, place}};
    while (!pending.empty()) {
        auto [b, at] = pending.back();
        pending.pop_back();
        entries.insert(b, Entry{at, b->ID, slotValues(b)});
        // Pushed in reverse so blocks are met in traversal order (not that the order matters).
        if (Block* n = b->nextBlock()) pending.push_back({n, Place{Link::Next, b}});
        if (Block* s = b->subStack2()) pending.push_back({s, Place{Link::Sub2, b}});
        if (Block* s = b->subStack1()) pending.push_back({s, Place{Link::Sub1, b}});
        const QList<Block::Item>& items = b->labelsAndArgs();
        for (int i = int(items.size()) - 1; i >= 0; --i)
            if (items[i].kind == Block::Item::Reporter && items[i].block)
                pending.push_back({items[i].block, Place{Link::Arg, b, i}});
    }
}

ScriptSnapshot ScriptSnapshot::take(const QList<Block*>& tops, const QList<Block*>& offSurface,
                                    const std::vector<Variable*>& variables) {
    ScriptSnapshot s;
    s.order = tops;
    s.variables = variables;
    for (Block* t : tops) s.walk(t, Place{Link::Top, nullptr, -1, t->x, t->y});
    // The default place has link Gone; blocks hanging on t still get their real links.
    for (Block* t : offSurface) s.walk(t, Place{});
    return s;
}
