/*
 * Keeps two stacks of steps, each the difference between two snapshots of the scripts. commit()
 * compares a fresh snapshot with current_ and pushes the result; undo() and redo() share replay(),
 * which moves one step across while apply() puts one side of it back and patches current_ to
 * match. Steps name blocks by pointer, so commit() hands a block held in off_ to the host only
 * once neither stack refers to it. applying_ shuts out commits and further replays while a step is
 * being put back.
 */
#include "program/EditHistory.h"

#include <QSet>
#include <algorithm>

#include "program/Block.h"
#include "program/BlockArg.h"
#include "program/ProgramObj.h"
#include "program/ScriptHost.h"
#include "program/Variable.h"

using Link = ScriptSnapshot::Link;
using Place = ScriptSnapshot::Place;

EditHistory::EditHistory(ScriptHost& host, ProgramObj& program) : host_(host), program_(program) {
    current_ = snapshot();
}

EditHistory::~EditHistory() { releaseAll(); }

ScriptSnapshot EditHistory::snapshot() const {
    std::vector<Variable*> vars;
    vars.reserve(program_.variables().size());
    for (const auto& v : program_.variables()) vars.push_back(v.get());
    return ScriptSnapshot::take(host_.topBlocks(), off_, vars);
}

// The snapshot comes last because it also covers off_, which must be empty by then. The fresh
// baseId_ is what stateId() returns while there are no steps, so the new program counts as saved.
void EditHistory::reset() {
    undo_.clear();
    redo_.clear();
    releaseAll();
    takenVariables_.clear();
    baseId_ = nextId_++;
    saved_ = baseId_;
    typing_ = false;
    current_ = snapshot();
}

bool EditHistory::commit() {
    if (applying_) return false;
    ScriptSnapshot now = snapshot();
    EditStep step = EditStep::between(current_, now);
    current_ = std::move(now);
    // Leaving here keeps redo_ and typing_ as they were, so an action that changes nothing does
    // not cost the user the steps still to redo.
    if (step.empty()) return false;
    const EditStep::Change* typed = step.onlySlotsOf();
    bool typedInput = false;
    if (typed) {
        const QList<Block::Item>& items = typed->block->labelsAndArgs();
        for (int i = 0; i < items.size() && i < typed->after.slots.size(); ++i)
            if (typed->before.slots.value(i) != typed->after.slots.value(i))
                typedInput = items[i].slot && items[i].slot->hasInput();
    }
    // Typing comes one character at a time; the run of it into one slot is one step.
    if (typedInput && typing_ && redo_.empty() && !undo_.empty()) {
        if (const EditStep::Change* last = undo_.back().onlySlotsOf(); last && last->block == typed->block) {
            // Only the after side moves on. A slot going from 10 to 1, 12 and 123 keeps 10 as its
            // before side, so one undo returns to it.
            undo_.back().changes.front().after = typed->after;
            return true;
        }
    }
    typing_ = typedInput;
    redo_.clear();
    step.id = nextId_++;
    undo_.push_back(std::move(step));
    if (int(undo_.size()) > kMaxSteps) {
        // The dropped step's id becomes the base, so a program saved right after that step still
        // counts as saved once the remaining hundred are undone.
        baseId_ = undo_.front().id;
        undo_.erase(undo_.begin());
    }
    releaseUnneeded();
    return true;
}

bool EditHistory::undo() { return replay(undo_, redo_, false); }

bool EditHistory::redo() { return replay(redo_, undo_, true); }

bool EditHistory::replay(std::vector<EditStep>& from, std::vector<EditStep>& to, bool forward) {
    if (from.empty() || applying_) return false;
    EditStep step = std::move(from.back());
    from.pop_back();
    apply(step, forward);
    to.push_back(std::move(step));
    // Typing after a replay starts a step of its own instead of growing the one now on top.
    typing_ = false;
    return true;
}

void EditHistory::keepOff(Block* top) {
    // A block is listed once, so it cannot be released twice.
    if (top && !off_.contains(top)) off_ << top;
}

void EditHistory::apply(const EditStep& step, bool forward) {
    applying_ = true;
    // First everything that moves comes off, so every place it goes to is free; then it goes on.
    for (const EditStep::Change& c : step.changes) {
        const Place& from = forward ? c.before.place : c.after.place;
        const Place& to = forward ? c.after.place : c.before.place;
        if (!from.sameSpot(to)) detach(c.block, from);
    }
    for (const EditStep::Change& c : step.changes) {
        const ScriptSnapshot::Entry& from = forward ? c.before : c.after;
        const ScriptSnapshot::Entry& to = forward ? c.after : c.before;
        // A top block that only changed position is moved where it is, without being taken off and
        // placed again.
        if (!from.place.sameSpot(to.place)) attach(c.block, to.place);
        else if (to.place.link == Link::Top && !(from.place == to.place)) host_.moveTop(c.block, to.place.x, to.place.y);
    }
    for (const EditStep::Change& c : step.changes) {
        const ScriptSnapshot::Entry& from = forward ? c.before : c.after;
        const ScriptSnapshot::Entry& to = forward ? c.after : c.before;
        c.block->ID = to.id;
        // current_ has to follow even when no slot differs, or the next commit() would record this
        // replay as a new edit.
        if (from.slots == to.slots) {
            current_.entries.insert(c.block, to);
            continue;
        }
        const QList<Block::Item>& items = c.block->labelsAndArgs();
        for (int i = 0; i < items.size() && i < to.slots.size(); ++i) {
            BlockArg* slot = items[i].kind == Block::Item::Slot ? items[i].slot : nullptr;
            // Items without a slot, slots with no valid recorded value and slots that already hold
            // the value are left alone.
            if (slot && to.slots[i].isValid() && slot->argValue != to.slots[i]) slot->setArgValue(to.slots[i]);
        }
        current_.entries.insert(c.block, to);
    }
    if (step.orderChanged()) {
        host_.setOrder(forward ? step.orderAfter : step.orderBefore);
        current_.order = forward ? step.orderAfter : step.orderBefore;
    }
    if (step.variablesChanged()) {
        setVariables(forward ? step.variablesAfter : step.variablesBefore);
        current_.variables = forward ? step.variablesAfter : step.variablesBefore;
    }
    program_.scripts = host_.topBlocks();
    applying_ = false;
}

void EditHistory::detach(Block* b, const Place& from) {
    switch (from.link) {
    case Link::Gone: off_.removeOne(b); break;
    case Link::Top: host_.takeOff(b); break;
    // The remaining links all hang from a parent block, which is asked to let go of the block.
    default:
        if (Block* p = b->parentBlock()) p->removeBlock(b);
        break;
    }
}

void EditHistory::attach(Block* b, const Place& to) {
    switch (to.link) {
    case Link::Gone: keepOff(b); break;
    case Link::Top: host_.placeTop(b, to.x, to.y); break;
    case Link::Next: to.parent->insertBlock(b); break;
    case Link::Sub1: to.parent->insertBlockSub1(b); break;
    case Link::Sub2: to.parent->insertBlockSub2(b); break;
    case Link::Arg: {
        // The slot is found by its item index at this moment; a reporter that sat there has to be
        // off already, which the first pass of apply() sees to.
        const Block::Item item = to.parent->labelsAndArgs().value(to.item);
        if (item.kind == Block::Item::Slot && item.slot) to.parent->replaceArgWithBlock(item.slot, b);
        break;
    }
    }
}

// Variables change owner but not address, so the pointers in the steps stay good. The list is
// copied first because takeVariable() alters the one being walked.
void EditHistory::setVariables(const std::vector<Variable*>& target) {
    std::vector<Variable*> shown;
    for (const auto& v : program_.variables()) shown.push_back(v.get());
    for (Variable* v : shown)
        if (std::find(target.begin(), target.end(), v) == target.end())
            if (auto taken = program_.takeVariable(v)) takenVariables_.push_back(std::move(taken));
    // Rising order makes each index right when it is used: for A, B, C with B taken out, B goes in
    // at 1 and C shifts to 2.
    for (int i = 0; i < int(target.size()); ++i) {
        auto it = std::find_if(takenVariables_.begin(), takenVariables_.end(),
                               [&](const std::unique_ptr<Variable>& v) { return v.get() == target[i]; });
        if (it == takenVariables_.end()) continue;
        program_.insertVariable(i, std::move(*it));
        takenVariables_.erase(it);
    }
}

void EditHistory::releaseUnneeded() {
    if (off_.isEmpty()) return;
    QSet<const Block*> needed;
    for (const EditStep& s : undo_) s.addBlocksTo(needed);
    for (const EditStep& s : redo_) s.addBlocksTo(needed);
    // Walks a copy, since off_ shrinks inside the loop.
    for (Block* top : QList<Block*>(off_)) {
        bool keep = false;
        // One needed block anywhere in the stack keeps the whole stack.
        top->allBlocksDo([&](Block* b) { keep = keep || needed.contains(b); });
        if (keep) continue;
        off_.removeOne(top);
        // The entries go before the release, so current_ keeps no pointers to blocks the host may
        // delete.
        top->allBlocksDo([this](Block* b) { current_.entries.remove(b); });
        host_.release(top);
    }
}

void EditHistory::releaseAll() {
    const QList<Block*> off = off_;
    // Emptied before the first release, so off_ at no time lists a block already handed over.
    off_.clear();
    for (Block* top : off) host_.release(top);
}
