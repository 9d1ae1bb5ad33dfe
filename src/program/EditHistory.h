#pragma once
// The undo and redo history of the program shown on a script surface. After each user action
// the surface's owner calls commit(): the history compares a snapshot of the scripts with the
// one it holds and keeps the difference as one step. Undo and redo put the recorded places,
// numbers, slot values, stacking order and variables back through the block model, so block
// numbers survive (the robot's replies still match) and only what the step changed is touched.
//
// Ownership: blocks that leave the surface through an edit (the bin, an undone drop) are held
// here, off the surface, as long as a step may bring them back; once none can, they go to the
// host's release(), which may keep them a little longer (a thread may still run them).
// Variables taken out by an undo are kept until the history starts again.
//
// The saved state: markSaved() remembers the state shown now; atSaved() tells whether undo and
// redo have come back to it, so the unsaved mark can follow the history.

#include <QList>
#include <memory>
#include <vector>

#include "program/EditStep.h"
#include "program/ScriptSnapshot.h"

class Block;
class ProgramObj;
class ScriptHost;
class Variable;

class EditHistory {
public:
    static constexpr int kMaxSteps = 100;

    EditHistory(ScriptHost& host, ProgramObj& program);
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // A program was put on the surface: no steps, nothing held, this state is the saved one.
    void reset();
    // Records what changed since the last commit as one step; false when nothing changed.
    // A run of typing into one slot stays one step.
    bool commit();
    bool undo();
    bool redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    int undoCount() const { return int(undo_.size()); }

    void markSaved() { saved_ = stateId(); }
    bool atSaved() const { return saved_ == stateId(); }
    // True while a step is being put back: edits reported then are the history's own.
    bool applying() const { return applying_; }

    // Takes a top block that left the surface (dropped into the bin) until no step needs it.
    void keepOff(Block* top);
    const QList<Block*>& heldOff() const { return off_; }

private:
    ScriptSnapshot snapshot() const;
    quint64 stateId() const { return undo_.empty() ? baseId_ : undo_.back().id; }
    void apply(const EditStep& step, bool forward);
    // Takes the last step of `from` back (or again, `forward`) and keeps it on `to`.
    bool replay(std::vector<EditStep>& from, std::vector<EditStep>& to, bool forward);
    void detach(Block* b, const ScriptSnapshot::Place& from);
    void attach(Block* b, const ScriptSnapshot::Place& to);
    void setVariables(const std::vector<Variable*>& target);
    // Releases the held blocks no step refers to any more.
    void releaseUnneeded();
    void releaseAll();

    ScriptHost& host_;
    ProgramObj& program_;
    ScriptSnapshot current_;
    std::vector<EditStep> undo_;
    std::vector<EditStep> redo_;
    QList<Block*> off_;
    std::vector<std::unique_ptr<Variable>> takenVariables_;
    quint64 nextId_ = 1;
    quint64 baseId_ = 0;
    quint64 saved_ = 0;
    bool applying_ = false;
    bool typing_ = false;
};
