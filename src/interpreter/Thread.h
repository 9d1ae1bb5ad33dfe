#pragma once
// One running script. A thread holds its current block and a stack of the enclosing blocks'
// saved states (loops, if-blocks, procedure calls); the interpreter evaluates the current block
// once per step, and a block that takes several steps keeps its progress in `firstTime` and `tmp`.

#include <QVariant>
#include <QVariantList>
#include <cstddef>
#include <vector>

class Block;
class ProgramObj;

class Thread final {
public:
    struct Frame {
        Block* block = nullptr;
        bool isLoop = false;
        bool firstTime = true;
        qint32 tmp = 0;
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
    Block* block;
    bool isLoop = false;
    bool firstTime = true;
    qint32 tmp = 0;
    // Argument values of the procedure call being run (also the for-each loop's list).
    QVariantList args;
    bool hasArgs = false;

    // Saves the current state and makes `b` current (not a loop, first time, tmp 0; args stay).
    void pushStateForBlock(Block* b);
    // Restores the state saved last; false when there is none.
    bool popState();
    // No current block, no saved states.
    void stop();
    // How many states are saved.
    std::size_t depth() const { return stack_.size(); }
    // Takes the run highlight off the current block and the blocks of the saved states.
    void hideRunFeedback() const;
    // Whether one of the six innermost saved states is this call or a call of that definition.
    bool isRecursiveCall(const Block* callBlock, const Block* procHat) const;
    // Leaves the innermost procedure call: drops the states above it; false when in none.
    bool returnFromProcedure();

private:
    std::vector<Frame> stack_;
};
