#pragma once
// One running script. A thread holds a stack of states: the innermost is the current one (the
// block being run), the ones below it are the saved states of the enclosing blocks (loops,
// if-blocks, procedure calls). The interpreter evaluates the current block once per step, and a
// block that takes several steps keeps its progress in its state's `firstTime` and `tmp`.
//
// A state stays where it is while the blocks inside it run: entering an inner stack makes the
// state above it current and leaving it makes the old one current again, so a loop's own state
// is never copied, and a state's storage is reused by the next inner stack at that depth.

#include <QVariant>
#include <QVariantList>
#include <cstddef>
#include <vector>

class Block;
class ProgramObj;

class Thread final {
public:
    struct State {
        Block* block = nullptr;
        // Whether this state was saved to run a loop's body: the loop's turn ends with the body.
        bool isLoop = false;
        bool firstTime = true;
        qint32 tmp = 0;
        // Argument values of the procedure call being run (also the for-each loop's state).
        QVariantList args;
        bool hasArgs = false;
    };

    // The most saved states a thread may hold; the interpreter stops a thread that would go
    // deeper. Only a procedure that calls itself gets near it: the project reader refuses
    // nesting beyond 512 levels, and one state is saved a level. A procedure that calls itself
    // at its end to go on for ever saves a state each round; a round that drives the robot
    // takes a tenth of a second at least, so the limit is some three hours of such a program,
    // while a call without end reaches it within a frame or two, holding about ten megabytes
    // (a block without inputs; the values of inputs come on top).
    static constexpr std::size_t kMaxDepth = 100000;

    Thread(Block* hat, ProgramObj* program);

    ProgramObj* target;
    Block* topBlock;

    // The current state. A reference to it lasts only until the next push.
    State& current() { return states_[depth_]; }
    const State& current() const { return states_[depth_]; }
    Block* block() const { return states_[depth_].block; }

    // Saves the current state and makes `b` current (not a loop, first time, tmp 0; the
    // arguments stay those of the saved state).
    void pushStateForBlock(Block* b) {
        if (++depth_ == states_.size()) grow();
        State& inner = states_[depth_];
        const State& outer = states_[depth_ - 1];
        inner.block = b;
        inner.isLoop = false;
        inner.firstTime = true;
        inner.tmp = 0;
        inner.args = outer.args;
        inner.hasArgs = outer.hasArgs;
    }
    // Makes the state saved last current again; false when there is none.
    bool popState() {
        if (depth_ == 0) return false;
        --depth_;
        return true;
    }
    // No current block, no saved states.
    void stop();
    // How many states are saved.
    std::size_t depth() const { return depth_; }
    // Takes the run highlight off the current block and the blocks of the saved states.
    void hideRunFeedback() const;
    // Whether one of the six innermost saved states is this call or a call of that definition.
    bool isRecursiveCall(const Block* callBlock, const Block* procHat) const;
    // Leaves the innermost procedure call: drops the states above it; false when in none.
    bool returnFromProcedure();

private:
    void grow();
    // Moves the current state to depth `d` (at most the current depth) and drops those above.
    void keepCurrentAt(std::size_t d);

    std::vector<State> states_;
    std::size_t depth_ = 0;
};
