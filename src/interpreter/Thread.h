#pragma once
// One running script. A thread holds its current block and a stack of the enclosing blocks'
// saved states (loops, if-blocks, procedure calls); the interpreter evaluates the current block
// once per step, and a block that takes several steps keeps its progress in `firstTime` and `tmp`.

#include <QVariant>
#include <QVariantList>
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
    // Whether one of the six innermost saved states is this call or a call of that definition.
    bool isRecursiveCall(const Block* callBlock, const Block* procHat) const;
    // Leaves the innermost procedure call: drops the states above it; false when in none.
    bool returnFromProcedure();

private:
    std::vector<Frame> stack_;
};
