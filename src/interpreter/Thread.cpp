#include "interpreter/Thread.h"

#include "program/Block.h"
#include "program/ProgramObj.h"

Thread::Thread(Block* hat, ProgramObj* program) : target(program), topBlock(hat), block(hat) { stack_.reserve(4); }

void Thread::pushStateForBlock(Block* b) {
    // Room doubles when a push would use the last free frame.
    if (stack_.size() + 1 >= stack_.capacity()) stack_.reserve(stack_.capacity() * 2);
    stack_.push_back(Frame{block, isLoop, firstTime, tmp, args, hasArgs});
    block = b;
    isLoop = false;
    firstTime = true;
    tmp = 0;
}

bool Thread::popState() {
    if (stack_.empty()) return false;
    Frame& f = stack_.back();
    block = f.block;
    isLoop = f.isLoop;
    firstTime = f.firstTime;
    tmp = f.tmp;
    args = std::move(f.args);
    hasArgs = f.hasArgs;
    stack_.pop_back();
    return true;
}

void Thread::hideRunFeedback() const {
    if (block) block->hideRunFeedback();
    for (const Frame& f : stack_)
        if (f.block) f.block->hideRunFeedback();
}

void Thread::stop() {
    block = nullptr;
    stack_.clear();
}

bool Thread::isRecursiveCall(const Block* callBlock, const Block* procHat) const {
    int looked = 0;
    for (auto it = stack_.rbegin(); it != stack_.rend() && looked < 6; ++it, ++looked) {
        const Block* b = it->block;
        if (!b || b->op != QLatin1String("call")) continue;
        if (b == callBlock) return true;
        if (procHat && target && target->procCache.value(b->spec) == procHat) return true;
    }
    return false;
}

bool Thread::returnFromProcedure() {
    for (int i = static_cast<int>(stack_.size()) - 1; i >= 0; --i) {
        const Block* b = stack_[i].block;
        if (b && b->op == QLatin1String("call")) {
            stack_.resize(i + 1);
            block = nullptr;
            return true;
        }
    }
    return false;
}
