/*
 * Runs block scripts as threads that take turns. stepThreads samples the clock, starts the frame's
 * budget and steps the threads pass by pass; stepActiveThread evaluates the current block, then
 * moves to the next block or pops back out of an inner stack. Primitives steer this through shared
 * state rather than results: yield_ keeps a block current, waiting_ and redraw_ help to end the
 * frame, and firstTime, tmp and args in the thread's state carry a block's progress between
 * evaluations. One thread at a time can hold warp, which lets it loop on without giving up its
 * turn.
 */
#include "interpreter/Interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "program/BlockArg.h"
#include "interpreter/CodingApp.h"
#include "interpreter/Primitives.h"
#include "program/ProgramObj.h"
#include "interpreter/HeldValue.h"
#include "interpreter/RealClock.h"
#include "interpreter/Thread.h"
#include "interpreter/VariableBinding.h"
#include "program/Variable.h"
#include "interpreter/BlockExecuteManager.h"
#include "text/NumberText.h"
#include "text/Translator.h"

namespace {
bool isOp(const Block* b, const char* op) { return b && b->op == QLatin1String(op); }

const QString kCallsWithoutEnd =
    Translator::noop("A script was stopped: a block you defined called itself too many times without finishing.");
}  // namespace

Interpreter::Interpreter(CodingApp* app, const QString& model)
    : app_(app),
      blockExecuteMan_(std::make_unique<BlockExecuteManager>(app, this, model)),
      primitives_(std::make_unique<Primitives>(this)),
      clock_(RealClock::msecs) {
    // FrameBudget starts out on program time; with no clock given yet, this switches it to real
    // time.
    followClock();
    addControlPrims();
    addVariablePrims();
    addProcedurePrims();
    primitives_->addPrimsTo(primTable_);
}

Interpreter::~Interpreter() {
    for (auto& t : threads_)
        if (t->topBlock) t->topBlock->hideRunFeedback();
}

void Interpreter::setClock(Clock clock) {
    // Noted before the move below empties `clock`. It also decides how sampleTime works: a given
    // clock is read at once, the default one only when programNow is asked.
    clockGiven_ = bool(clock);
    clock_ = clock ? std::move(clock) : Clock(RealClock::msecs);
    timeStale_ = false;
    // A budget measure set on its own outlives a change of the program's clock, so the setters can
    // be called in either order.
    if (!budgetGiven_) followClock();
}

void Interpreter::setBudgetClock(Clock clock) {
    budgetGiven_ = bool(clock);
    if (clock)
        budget_.measureOn(std::move(clock));
    else
        followClock();
}

void Interpreter::setRealTimeBudget() {
    budgetGiven_ = true;
    budget_.measureInRealTime();
}

void Interpreter::setEvaluationBudget(qint64 perMs) {
    budgetGiven_ = true;
    budget_.measureInEvaluations(perMs);
}

void Interpreter::followClock() {
    if (clockGiven_)
        budget_.measureOnProgramTime();
    else
        budget_.measureInRealTime();
}

// Reads the clock at most once after each sampleTime, so blocks that ask in between see the same
// time.
qint32 Interpreter::programNow() {
    if (timeStale_) {
        currentMSecs_ = clock_();
        timeStale_ = false;
    }
    return currentMSecs_;
}

// Keeps the active program in step with the active thread; the variable blocks resolve their names
// against it.
void Interpreter::setActive(Thread* t) {
    activeThread_ = t;
    activeProgram_ = t ? t->target : nullptr;
}

qint32 Interpreter::realMSecs() { return RealClock::msecs(); }

void Interpreter::receiveData(const QString& text) { blockExecuteMan_->reporterCompleted(text); }

// ---------------------------------------------------------------------------------------------
// Threads

void Interpreter::toggleThread(Block* hat, ProgramObj* target) {
    for (auto it = threads_.begin(); it != threads_.end(); ++it) {
        // One hat can run for several targets at once, so both must match.
        if ((*it)->topBlock == hat && (*it)->target == target) {
            Thread* t = it->get();
            if (Block* b = t->block()) b->hideRunFeedback();
            hat->hideRunFeedback();
            if (activeThread_ == t) setActive(nullptr);
            // The thread may be toggled off by one of its own blocks. stepActiveThread and
            // stepThreads still hold its pointer then, so it is kept until the next frame starts.
            retired_.push_back(std::move(*it));
            threads_.erase(it);
            clearWarp();
            return;
        }
    }
    threads_.push_back(std::make_unique<Thread>(hat, target));
    if (app_) app_->threadStarted();
}

void Interpreter::stopAllThreads() {
    for (auto& t : threads_) {
        if (Block* b = t->block()) b->hideRunFeedback();
        if (t->topBlock) t->topBlock->hideRunFeedback();
    }
    // Blocks of the active thread may still be on the call stack: retire, delete later.
    for (auto& t : threads_) retired_.push_back(std::move(t));
    threads_.clear();
    // The pointer is still good after the list is cleared, because retired_ now owns the thread.
    if (activeThread_) activeThread_->stop();
    setActive(nullptr);
    // Makes stepActiveThread and stepThreads return without going on to further blocks or threads.
    // Each pass resets it, so a stop between frames does not cut the next frame short.
    stoppedDuringPass_ = true;
    clearWarp();
    blockExecuteMan_->clearWaitRespondDict();
    redraw_ = true;
}

void Interpreter::stopThreadsFor(ProgramObj* target, bool skipActive) {
    for (auto& t : threads_) {
        if (t->target != target) continue;
        if (t.get() == activeThread_) {
            if (skipActive) continue;
            yield_ = true;
        }
        if (Block* b = t->block()) b->hideRunFeedback();
        // The thread stays in the list, since a pass may be walking it; stepThreads erases threads
        // without a block after a pass.
        t->stop();
    }
}

void Interpreter::clearWarp() {
    warpThread_ = nullptr;
    warpBlock_ = nullptr;
}

void Interpreter::stepThreads() {
    // Threads retired during the last frame can go now: none of their blocks is being evaluated
    // any more.
    retired_.clear();
    // The time is sampled before the budget starts, because on program time the budget counts from
    // this very value.
    currentMSecs_ = clock_();
    timeStale_ = false;
    budget_.start(currentMSecs_);
    redraw_ = false;
    if (threads_.empty()) return;
    // The budget is looked at between passes only, so each thread gets its step in a pass once
    // begun, even if an earlier one used up the 12 ms.
    while (!budget_.reached(kFrameBudgetMs, currentMSecs_)) {
        // stopThreadsFor can stop the warp thread without clearing warp; left set, it would make
        // procedure calls of other threads count as nested in that warp.
        if (warpThread_ && !warpThread_->block()) clearWarp();
        stoppedDuringPass_ = false;
        int ran = 0;
        bool anyDone = false;
        // Threads may be stopped (and the list emptied) by a block of any thread.
        for (size_t i = 0; i < threads_.size(); ++i) {
            // Walked by index because a block may start a thread and so make the vector
            // reallocate. The Thread itself does not move, and a thread added now is still stepped
            // in this pass.
            Thread* t = threads_[i].get();
            setActive(t);
            waiting_ = false;
            stepActiveThread();
            if (stoppedDuringPass_) break;
            if (!t->block()) anyDone = true;
            // A plain yield counts as having run, a wait for time or a reply does not. With two
            // threads waiting and one in a busy loop, ran is 1 and another pass follows.
            if (!waiting_) ++ran;
        }
        setActive(nullptr);
        if (stoppedDuringPass_) return;
        if (anyDone) {
            for (auto it = threads_.begin(); it != threads_.end();) {
                if ((*it)->block()) {
                    ++it;
                    continue;
                }
                if ((*it)->topBlock) (*it)->topBlock->hideRunFeedback();
                // Warp is dropped before the erase, which would otherwise leave warpThread_
                // pointing at a freed thread.
                if (warpThread_ == it->get()) clearWarp();
                it = threads_.erase(it);
            }
            if (threads_.empty()) return;
        }
        sampleTime();
        // When no thread ran, another pass would only repeat the same waits, so the frame ends
        // early.
        if (redraw_ || ran == 0) return;
    }
}

void Interpreter::stepActiveThread() {
    Thread* t = activeThread_;
    if (!t->block()) return;
    yield_ = false;
    waited_ = false;
    // The block of a warp thread that waited at its last look.
    const Block* waiter = nullptr;
    for (;;) {
        // A warp thread can run many blocks without a pass ending, so the time has to be sampled
        // here for its timers and its limit to move on.
        if (t == warpThread_) sampleTime();
        Block* b = t->block();
        b->showRunFeedback();
        evalCmd(b);
        // The block may have stopped all threads or toggled its own off; nothing of this thread is
        // to be advanced then.
        if (stoppedDuringPass_ || activeThread_ != t) return;
        if (yield_) {
            if (t != warpThread_) return;
            // Warp stays set here. The budget restarts with the next frame, so the procedure goes
            // on in warp with a fresh 500 ms.
            if (pastWarpLimit()) return;
            yield_ = false;
            const bool waited = waited_;
            waited_ = false;
            if (waited && budget_.inEvaluations()) {
                // A second look that waits again: its time or reply cannot come in this frame.
                if (b == waiter) {
                    // A wait in warp gets here on its second look: the first starts the timer and
                    // makes it the waiter, the next finds it still running. Spending the 12 ms
                    // ends the frame after this pass; with perMs 100 and a frame begun at 5000
                    // evaluations, the count is raised to 6200.
                    budget_.spend(kFrameBudgetMs);
                    return;
                }
                waiter = b;
            } else {
                waiter = nullptr;
            }
            continue;
        }
        waiter = nullptr;
        // The block completed. (A control block may have made an inner block current.)
        if (Block* done = t->block()) {
            // The block is asked for anew because startCmdList has already evaluated the first
            // block of an inner stack. After a doIf around A and B, `done` is A and the thread
            // moves to B, while the outer state still stands at the doIf.
            done->hideRunFeedback();
            t->current().block = done->nextBlock();
        }
        while (!t->block()) {
            if (!t->popState()) return;  // the script has ended
            Thread::State& s = t->current();
            // firstTime marks the call that began warp. Nested calls clear theirs, so when the
            // same call block is reached again by recursion, its return does not end warp too
            // early.
            if (s.block == warpBlock_ && s.firstTime) {
                clearWarp();
                s.block->hideRunFeedback();
                s.block = s.block->nextBlock();
            } else if (s.isLoop) {
                // The state still stands at the loop block, which is evaluated again to decide on
                // another round: in the next turn normally, at once in warp.
                if (t != warpThread_ || pastWarpLimit()) return;
                break;
            } else {
                // A nested call in warp cleared firstTime. The next block shares this state, and a
                // wait there would take its timer as already started and pass at once.
                if (isOp(s.block, "call")) s.firstTime = true;
                s.block->hideRunFeedback();
                s.block = s.block->nextBlock();
            }
        }
    }
}

void Interpreter::startCmdList(Block* first, bool loop, const QVariantList* argList) {
    Thread* t = activeThread_;
    if (!t) return;
    if (!first) {
        // An empty loop body still has to yield: without it the loop block would count as
        // completed and the script would move past it.
        if (loop) plainYield();
        return;
    }
    if (t->depth() >= Thread::kMaxDepth) {
        stopCallsWithoutEnd(t);
        return;
    }
    // Set before the push, since it belongs to the state of the control block and not to that of
    // the inner stack.
    t->current().isLoop = loop;
    t->pushStateForBlock(first);
    if (argList) {
        Thread::State& s = t->current();
        s.args = *argList;
        s.hasArgs = true;
    }
    // The first inner block runs in the same step. If it yields, the inner state is already
    // current, so the next step looks at that block and not at the control block again.
    evalCmd(first);
}

void Interpreter::stopCallsWithoutEnd(Thread* t) {
    // Only this thread goes; the others run on. It leaves the list at the end of the pass.
    t->hideRunFeedback();
    t->stop();
    if (warpThread_ == t) clearWarp();
    if (app_) app_->scriptStopped(kCallsWithoutEnd);
}

// ---------------------------------------------------------------------------------------------
// Evaluation

void Interpreter::bindOp(Block* b) {
    // Robot operations are asked first, so they win over a primitive of the same name; per-block
    // makers come before the shared table.
    if (blockExecuteMan_->cheakOpExist(b->op)) {
        BlockExecuteManager* man = blockExecuteMan_.get();
        b->opFunction = [man](Block* blk) { return man->primExtensionOp(blk); };
        // A robot reporter in a slot holds its block back until the reply is in.
        if (b->isReporter) b->isRequester = true;
        return;
    }
    auto maker = primMakers_.constFind(b->op);
    if (maker != primMakers_.constEnd()) {
        // The maker is called once for this block, which gives the block a binding of its own.
        b->opFunction = maker.value()();
        return;
    }
    auto it = primTable_.constFind(b->op);
    if (it != primTable_.constEnd()) {
        b->opFunction = it.value();
        return;
    }
    // An unknown operation is bound to a no-op, so it is passed over and not looked up again.
    b->opFunction = [](Block*) { return QVariant(); };
}


bool Interpreter::checkBlockingArgs(Block* b) {
    if (b->requestState == 1) return true;
    if (b->requestState == 2) return false;
    bool blocked = false;
    for (const Block::Arg& a : b->args()) {
        Block* r = a.block;
        if (!r) continue;
        // Binding says whether the reporter asks the robot.
        if (!r->opFunction) bindOp(r);
        // Inner reporters come first: one that needs a robot value in its own slot is asked only
        // once that value is in.
        if (checkBlockingArgs(r)) {
            blocked = true;
        } else if (r->isRequester && (r->requestState == 0 || r->requestState == 1)) {
            blocked = true;
            // Sends the request and drops the result; `arg` fetches the value once the state is 2.
            // The walk goes on to the other slots, so independent reporters are all asked in the
            // same look.
            if (r->requestState == 0) evalCmd(r);
        }
    }
    return blocked;
}

// A reporter is evaluated again at each call, so a primitive that needs the value twice should
// keep it.
QVariant Interpreter::arg(Block* b, int i) {
    const Block::Arg a = b->getNormalizedArg(i);
    if (a.block) return evalCmd(a.block);
    if (a.slot) return a.slot->argValue;
    return {};
}

double Interpreter::numarg(Block* b, int i) {
    const Block::Arg a = b->getNormalizedArg(i);
    // A slot's value is read in place: no copy on the hot path.
    const double n = a.slot ? NumberText::toNumber(a.slot->argValue)
                     : a.block ? NumberText::toNumber(evalCmd(a.block))
                               : std::numeric_limits<double>::quiet_NaN();
    return std::isnan(n) ? 0.0 : n;
}

QString Interpreter::textOf(const QVariant& x) {
    if (x.typeId() == QMetaType::QString) return *static_cast<const QString*>(x.constData());
    return NumberText::toText(x);
}

double Interpreter::asNumber(const QVariant& x) {
    if (x.typeId() == QMetaType::QString) {
        const QString s = x.toString();
        bool digit = false;
        for (QChar c : s)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                digit = true;
                break;
            }
        // Text such as "abc" or "" stops here as no number, while "12" goes on to the number
        // rules.
        if (!digit) return std::numeric_limits<double>::quiet_NaN();
        return NumberText::toNumber(QStringView(s));
    }
    return NumberText::toNumber(x);
}

bool Interpreter::isTrue(const QVariant& x) {
    switch (x.typeId()) {
    case QMetaType::Bool: return x.toBool();
    // Only emptiness counts, so the texts "0" and "false" are both true.
    case QMetaType::QString: return !x.toString().isEmpty();
    // An empty condition slot gives no value and counts as false; a doWaitUntil with one keeps
    // yielding.
    case QMetaType::UnknownType: return false;
    default: break;
    }
    if (x.canConvert<double>()) {
        const double d = x.toDouble();
        return !(d == 0 || std::isnan(d));
    }
    return true;
}

void Interpreter::startTimer(double seconds) {
    Thread::State& s = activeThread_->current();
    double ms = std::trunc(1000.0 * seconds);
    // Written as a negation so that NaN ends up as 0 along with negative times.
    if (!(ms > 0)) ms = 0;
    // A wake-up time past the end of the clock's signed 32-bit count is held at its end: the
    // wait then lasts until Stop instead of wrapping round into the past.
    s.tmp = static_cast<qint32>(std::min(double(programNow()) + ms, double(std::numeric_limits<qint32>::max())));
    s.firstTime = false;
    // Even a wait of 0 seconds yields once; checkTimer lets it pass at a later look.
    doYield();
}

bool Interpreter::checkTimer() {
    Thread::State& s = activeThread_->current();
    if (programNow() >= s.tmp) {
        s.tmp = 0;
        // The next block uses the same state and must find it fresh.
        s.firstTime = true;
        return true;
    }
    doYield();
    return false;
}

Variable* Interpreter::varNamed(const QString& name) {
    Thread* t = activeThread_;
    return t && t->target ? t->target->cachedVar(name) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Control primitives

void Interpreter::addControlPrims() {
    const Prim nothing = [](Block*) { return QVariant(); };
    for (const char* hat : {"whenGreenFlag", "whenKeyPressed", "whenClicked", "whenSceneStarts", "whenDistanceLessThan",
                            "whenSensorConnected", "whenSensorGreaterThan", "whenTiltIs"})
        addPrim(QLatin1String(hat), nothing);

    addPrim(QStringLiteral("wait:elapsed:from:"), [this](Block* b) {
        if (activeThread_->current().firstTime) {
            startTimer(numarg(b, 0));
            // Ends the frame after this pass, even if other threads could still run.
            requestRedraw();
        } else {
            checkTimer();
        }
        return QVariant();
    });
    addPrim(QStringLiteral("doForever"), [this](Block* b) {
        startCmdList(b->subStack1(), true);
        return QVariant();
    });
    addPrim(QStringLiteral("doRepeat"), [this](Block* b) {
        // The count is read once, when the loop starts; the state counts down what is left.
        Thread::State& s = activeThread_->current();
        if (s.firstTime) {
            // Rounds halves up: 2.5 gives 3 rounds and 0.4 none. Negative counts are clamped to 0
            // and NaN counts as 0.
            const double n = std::floor(numarg(b, 0) + 0.5);
            const double count = std::isnan(n) ? 0.0 : std::clamp(n, 0.0, 2147483647.0);
            s.tmp = static_cast<qint32>(count);
            s.firstTime = false;
        }
        if (s.tmp > 0) {
            // Counted down before the body starts. A count of 2 runs with 1 and then 0 left, and
            // the third evaluation resets firstTime and completes the block.
            --s.tmp;
            startCmdList(b->subStack1(), true);
        } else {
            s.firstTime = true;
        }
        return QVariant();
    });
    addPrim(QStringLiteral("doIf"), [this](Block* b) {
        if (isTrue(arg(b, 0))) startCmdList(b->subStack1());
        return QVariant();
    });
    addPrim(QStringLiteral("doIfElse"), [this](Block* b) {
        if (isTrue(arg(b, 0)))
            startCmdList(b->subStack1());
        else
            startCmdList(b->subStack2());
        return QVariant();
    });
    addPrim(QStringLiteral("doWaitUntil"), [this](Block* b) {
        // A plain yield, not a wait: the condition is looked at again in further passes of the
        // same frame while budget remains.
        if (!isTrue(arg(b, 0))) plainYield();
        return QVariant();
    });
    addPrim(QStringLiteral("doUntil"), [this](Block* b) {
        if (!isTrue(arg(b, 0))) startCmdList(b->subStack1(), true);
        return QVariant();
    });
    addPrim(QStringLiteral("doWhile"), [this](Block* b) {
        if (isTrue(arg(b, 0))) startCmdList(b->subStack1(), true);
        return QVariant();
    });
    addPrim(QStringLiteral("doForeverIf"), [this](Block* b) {
        if (isTrue(arg(b, 0)))
            startCmdList(b->subStack1(), true);
        else
            plainYield();
        return QVariant();
    });
    addPrim(QStringLiteral("doForLoop"), [this](Block* b) { return forLoop(b); });
    addPrim(QStringLiteral("warpSpeed"), [this](Block* b) {
        // Sets no warp thread, so loops inside still give up the turn after each round.
        if (b->subStack1()) startCmdList(b->subStack1());
        return QVariant();
    });
    addPrim(QStringLiteral("stopAll"), [this](Block*) {
        if (stopAllHook)
            stopAllHook();
        else
            stopAllThreads();
        plainYield();
        return QVariant();
    });
    addPrim(QStringLiteral("doReturn"), [this](Block*) {
        Thread* t = activeThread_;
        if (!t->returnFromProcedure()) {
            t->stop();
            plainYield();
        }
        return QVariant();
    });
    addPrim(QStringLiteral("stopScripts"), [this](Block* b) {
        const QString which = NumberText::toText(arg(b, 0));
        if (which == QLatin1String("all")) {
            // Taken from the table at run time, so a stopAll replaced through addPrim is the one
            // that runs.
            primTable_.value(QStringLiteral("stopAll"))(b);
        } else if (which == QLatin1String("this script")) {
            primTable_.value(QStringLiteral("doReturn"))(b);
        } else if (which == QLatin1String("other scripts in sprite") || which == QLatin1String("other scripts in stage")) {
            stopThreadsFor(activeThread_->target, true);
        }
        return QVariant();
    });
}

QVariant Interpreter::forLoop(Block* b) {
    // The loop's state: the variable, then the list it walks or, for a number, how many whole
    // numbers it counts through (1, 2, ... up to the number's whole part, ten million at most).
    Thread* t = activeThread_;
    if (t->current().firstTime) {
        const QVariant name = arg(b, 0);
        // Without a variable name the loop is skipped: firstTime is still true, so the block
        // simply completes.
        if (name.typeId() != QMetaType::QString) return {};
        const QVariant source = arg(b, 1);
        QVariant walked;
        if (source.typeId() == QMetaType::QVariantList) {
            walked = source.toList();
        } else {
            const double n = source.typeId() == QMetaType::QString ? NumberText::toNumber(source.toString())
                             : NumberText::isNumber(source)        ? source.toDouble()
                                                                   : std::numeric_limits<double>::quiet_NaN();
            constexpr double kMostCounted = 1e7;
            // 3.7 counts to 3, 0.5 gives no round, and anything above ten million, infinity
            // included, is held at ten million.
            walked = std::isnan(n) || n < 1 ? 0.0 : std::min(std::trunc(n), kMostCounted);
        }
        Variable* v = varNamed(name.toString());
        Thread::State& s = t->current();
        s.args = QVariantList{QVariant::fromValue(static_cast<void*>(v)), walked};
        s.hasArgs = true;
        s.tmp = 0;
        s.firstTime = false;
    }
    Thread::State& s = t->current();
    // Kept in a local because `list` points into it.
    const QVariant walked = s.args.value(1);
    const auto* list = walked.typeId() == QMetaType::QVariantList ? static_cast<const QVariantList*>(walked.constData())
                                                                   : nullptr;
    const qsizetype count = list ? list->size() : static_cast<qsizetype>(walked.toDouble());
    auto* v = static_cast<Variable*>(s.args.value(0).value<void*>());
    if (s.tmp < count) {
        // Written from tmp at the start of each round, so a body that changes the variable does
        // not alter the count. For the number 3 the values are 1, 2 and 3.
        if (v) v->value = list ? list->at(s.tmp) : QVariant(double(s.tmp + 1));
        ++s.tmp;
        startCmdList(b->subStack1(), true);
    } else {
        s.args.clear();
        s.hasArgs = false;
        s.tmp = 0;
        s.firstTime = true;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Variables

void Interpreter::addVariablePrims() {
    enum { Read, Set, Change };
    primMakers_.insert(QStringLiteral("readVariable"), [this] { return variablePrim(Read); });
    primMakers_.insert(QStringLiteral("setVar:to:"), [this] { return variablePrim(Set); });
    primMakers_.insert(QStringLiteral("changeVar:by:"), [this] { return variablePrim(Change); });
}

// Each variable block keeps its variable bound (VariableBinding) and finds it again only when
// its name or the program's variables changed.
Interpreter::Prim Interpreter::variablePrim(int kind) {
    // Shared, because a Prim can be copied and its copies must keep using the same binding.
    auto binding = std::make_shared<VariableBinding>();
    // The cases are Read, Set and Change of the enum local to addVariablePrims; the two must stay
    // in the same order.
    switch (kind) {
    case 0:
        return [this, binding](Block* b) {
            Variable* v = binding->resolve(program(), b->spec);
            return v ? v->value : QVariant(0.0);
        };
    case 1:
        return [this, binding](Block* b) {
            // The value slot is evaluated only when the variable exists.
            if (Variable* v = binding->resolve(program(), textOf(arg(b, 0)))) v->value = arg(b, 1);
            return QVariant();
        };
    default: {
        // The amount's text is read once while it stays the same text.
        struct Amount {
            QString text;
            double value = 0;
        };
        auto amount = std::make_shared<Amount>();
        return [this, binding, amount](Block* b) {
            const Block::Arg name = b->getNormalizedArg(0);
            Variable* v = name.slot && HeldValue::isText(name.slot->argValue)
                              ? binding->resolve(program(), HeldValue::text(name.slot->argValue))
                              : binding->resolve(program(), textOf(arg(b, 0)));
            if (!v) return QVariant();
            const Block::Arg a = b->getNormalizedArg(1);
            double by;
            if (a.slot && HeldValue::isText(a.slot->argValue)) {
                const QString& text = HeldValue::text(a.slot->argValue);
                // Comparing address and length is enough: amount->text shares the slot text's
                // buffer and keeps it alive, so other text cannot turn up at that address, and an
                // edit of the slot's text moves it to a new buffer.
                if (text.constData() != amount->text.constData() || text.size() != amount->text.size()) {
                    amount->text = text;
                    const double n = NumberText::toNumber(QStringView(text));
                    amount->value = std::isnan(n) ? 0.0 : n;
                }
                by = amount->value;
            } else {
                by = numarg(b, 1);
            }
            HeldValue::setNumber(v->value, HeldValue::toNumber(v->value) + by);
            return QVariant();
        };
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Procedures

void Interpreter::addProcedurePrims() {
    addPrim(QStringLiteral("call"), [this](Block* b) { return callProcedure(b); });
    addPrim(QStringLiteral("getParam"), [this](Block* b) { return getParam(b); });
    addPrim(QStringLiteral("procDef"), [](Block*) { return QVariant(); });
}

QVariant Interpreter::callProcedure(Block* b) {
    Thread* t = activeThread_;
    ProgramObj* program = t->target;
    if (!program) return {};
    Block* def = program->procCache.value(b->spec);
    if (!def) {
        def = program->lookupProcedure(b->spec);
        // A failed lookup is not cached, so a definition added later is found by the next call.
        if (!def) return {};
        program->procCache.insert(b->spec, def);
    }
    // A yield here only ends the thread's turn after this call has been entered.
    if (warpThread_) {
        // Marks this call as nested, so that its return does not end the warp begun further out.
        t->current().firstTime = false;
        if (pastWarpLimit()) plainYield();
    } else if (def->warpProcFlag) {
        warpBlock_ = b;
        warpThread_ = t;
        // Together with warpBlock_ this lets stepActiveThread recognise the return that ends warp.
        t->current().firstTime = true;
    } else if (t->isRecursiveCall(b, def)) {
        // Recursion outside warp gives up the turn at each level, so other threads get their steps
        // in between.
        plainYield();
    }
    QVariantList values;
    // Arguments are evaluated before the procedure's state is pushed, so a getParam among them
    // still reads the caller's parameters, as in a recursive call that passes its own parameter
    // less 1.
    for (int i = 0; i < def->parameterNames.size(); ++i) values << arg(b, i);
    startCmdList(def, false, &values);
    return {};
}

QVariant Interpreter::getParam(Block* b) {
    Thread* t = activeThread_;
    // The index is looked up once and kept on the block. While the name is not found it stays -1,
    // and the search is repeated at the next evaluation.
    if (b->parameterIndex < 0) {
        // The definition this reporter sits in: the top of its stack.
        Block* top = b->topBlock();
        if (top && top->op == QLatin1String("procDef")) b->parameterIndex = top->parameterNames.indexOf(b->spec);
    }
    const int i = b->parameterIndex;
    // Outside a call, or with an unknown parameter, the reporter gives 0.
    if (!t || !t->current().hasArgs || i < 0 || i >= t->current().args.size()) return 0.0;
    return t->current().args.at(i);
}
