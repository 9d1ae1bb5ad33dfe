/*
 * Maintains a script's stack of states in one vector: depth_ marks the current state, and slots
 * above it are spare storage. Unwinding moves the current state down over the dropped ones.
 */
#include "interpreter/Thread.h"

#include "program/Block.h"
#include "program/ProgramObj.h"

Thread::Thread(Block* hat, ProgramObj* program) : target(program), topBlock(hat), states_(4) {
    states_[0].block = hat;
}

void Thread::grow() { states_.resize(states_.size() * 2); }

void Thread::keepCurrentAt(std::size_t d) {
    if (d == depth_) return;
    states_[d] = std::move(states_[depth_]);
    // What the dropped states held goes now, not when their storage is next used.
    for (std::size_t i = d + 1; i <= depth_; ++i) states_[i].args.clear();
    depth_ = d;
}

void Thread::hideRunFeedback() const {
    for (std::size_t i = 0; i <= depth_; ++i)
        if (Block* b = states_[i].block) b->hideRunFeedback();
}

void Thread::stop() {
    keepCurrentAt(0);
    current().block = nullptr;
}

bool Thread::isRecursiveCall(const Block* callBlock, const Block* procHat) const {
    int looked = 0;
    // Starts just below the current state. States that are not calls use up the six looks as well.
    for (std::size_t i = depth_; i-- > 0 && looked < 6; ++looked) {
        const Block* b = states_[i].block;
        if (!b || b->op != QLatin1String("call")) continue;
        if (b == callBlock) return true;
        if (procHat && target && target->procCache.value(b->spec) == procHat) return true;
    }
    return false;
}

bool Thread::returnFromProcedure() {
    for (std::size_t i = depth_; i-- > 0;) {
        const Block* b = states_[i].block;
        if (b && b->op == QLatin1String("call")) {
            // The call's own state stays saved right below: with the call at 2 and depth 5, the
            // current state moves to 3, and the next pop resumes the call.
            keepCurrentAt(i + 1);
            current().block = nullptr;
            return true;
        }
    }
    return false;
}
