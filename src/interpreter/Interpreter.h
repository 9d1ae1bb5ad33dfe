#pragma once
// Runs block programs. Each running script is a Thread; once per display frame the runtime
// asks for `stepThreads()`, which steps every thread in turn, pass after pass, until 12 ms of
// work are done, a block asked for a redraw (a wait started) or every thread waits. Stepping a
// thread evaluates its current block: the block completes (the thread moves on) or yields (the
// same block is evaluated again at the next step). Robot blocks yield until the robot's reply
// is in (BlockExecuteManager), so a program advances at the pace of the robot's answers.
//
// The machine does no input or output of its own: messages go out through the CodingApp, the
// replies to them are handed in by whoever holds the link (`receiveData`), and the millisecond
// clock is given (the application's clock by default; tests and the headless runner hand in
// their own), and so is the measure of a frame's budget (FrameBudget). Nothing is shared
// between interpreters: each hears only the replies it is given.
//
// Hot path: a block's run operation is looked up once and kept on the block (`opFunction`);
// evaluating a block allocates nothing for numbers, Booleans and slot texts.

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "interpreter/FrameBudget.h"
#include "program/Block.h"

class BlockExecuteManager;
class CodingApp;
class Primitives;
class ProgramObj;
class Thread;
class Variable;

class Interpreter final {
public:
    using Prim = Block::OpFunction;
    using Clock = FrameBudget::Clock;

    static constexpr qint32 kFrameBudgetMs = 12;
    static constexpr qint32 kWarpLimitMs = 500;

    // `model` picks the robot's encoder table ("Tarvik", "Pimlo", "Quillet").
    Interpreter(CodingApp* app, const QString& model);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // The program's time: timers and waits, and (unless the budget is measured otherwise) the
    // frame budget. Empty: the application's clock, which also measures the budget then; it is
    // read when a block needs the time rather than after every pass.
    void setClock(Clock clock);
    const Clock& clock() const { return clock_; }
    // Measures the 12 ms budget and the warp limit apart from the program's time: a host whose
    // program time stands still within a frame (frame time) gives real time here, so a busy
    // loop still ends its frame. Empty: they follow the program's clock again.
    void setBudgetClock(Clock clock);
    // The budget and the warp limit in real time, read cheaply (the coding screen).
    void setRealTimeBudget();
    // The budget and the warp limit in block evaluations, perMs of them standing for a
    // millisecond: a frame does the same work on every machine (a headless run). The program's
    // clock must then stand still within a frame (frame time): a procedure run without screen
    // refresh that waits gives the frame back once its wait is seen not to end, instead of
    // looking again until its 500 ms are spent, since no look within the frame could end it;
    // the rest of the frame's budget counts as spent, as the looking would have spent it.
    void setEvaluationBudget(qint64 perMs);
    // Block evaluations of the last frame (or the one being stepped), counted in any measure.
    qint64 evaluationsInFrame() const { return budget_.evaluationsInFrame(); }
    // The application's millisecond clock (real time).
    static qint32 realMSecs();
    // Called by the "stop all" blocks; the runtime sets it to its own stopAll.
    std::function<void()> stopAllHook;

    // One frame's stepping.
    void stepThreads();
    // The inner text of one reply frame from the robot: it answers the block that waits for it.
    void receiveData(const QString& text);
    // Stops the thread of this hat if there is one, else starts one.
    void toggleThread(Block* hat, ProgramObj* target);
    int threadCount() const { return static_cast<int>(threads_.size()); }
    void stopAllThreads();
    void stopThreadsFor(ProgramObj* target, bool skipActive = false);

    // Evaluates one block; none when it yields. A block waits while a robot reporter in one of
    // its slots has no reply yet.
    QVariant evalCmd(Block* b) {
        if (!b) return 0.0;
        budget_.counted();
        if (!b->opFunction) bindOp(b);
        if (mayWaitForArgs(b) && checkBlockingArgs(b)) {
            doYield();
            return {};
        }
        return b->opFunction(b);
    }
    // Slot i of the block in template order: a slot's value, or the reporter in it evaluated.
    QVariant arg(Block* b, int i);
    // `arg` as a number by ToNumber; no number gives 0.
    double numarg(Block* b, int i);
    // The text of a value; a text value is handed back without a copy.
    static QString textOf(const QVariant& x);
    // NaN for text without a digit, otherwise ToNumber.
    static double asNumber(const QVariant& x);
    // The truth of a condition's raw value: false, 0, NaN, "" and none are false.
    static bool isTrue(const QVariant& x);

    // The thread yields because it waits for time or for the robot.
    void doYield() {
        yield_ = true;
        waiting_ = true;
        waited_ = true;
    }
    // The thread gives up its turn but counts as having run.
    void plainYield() { yield_ = true; }
    void requestRedraw() { redraw_ = true; }
    void startTimer(double seconds);
    bool checkTimer();
    // Runs an inner stack from the active thread: as a loop body, with argument values. A
    // thread that would go deeper than Thread::kMaxDepth is stopped instead (a procedure calling
    // itself without end) and the app is told.
    void startCmdList(Block* first, bool isLoop = false, const QVariantList* argList = nullptr);

    BlockExecuteManager* blockExecuteMan() const { return blockExecuteMan_.get(); }
    // Adds or replaces a primitive (before the first evaluation of a block with that op).
    void addPrim(const QString& op, Prim fn) { primTable_.insert(op, std::move(fn)); }

private:
    void stepActiveThread();
    void setActive(Thread* t);
    void stopCallsWithoutEnd(Thread* t);
    void bindOp(Block* b);
    bool checkBlockingArgs(Block* b);
    // False when checkBlockingArgs would say the block does not wait: no slot holds a reporter
    // and no request of the block is out.
    static bool mayWaitForArgs(const Block* b) {
        const QList<Block::Arg>& args = b->args();
        if (args.isEmpty() || b->requestState == 2) return false;
        if (b->requestState == 1) return true;
        for (const Block::Arg& a : args)
            if (a.block) return true;
        return false;
    }
    // The program of the active thread; none between passes.
    ProgramObj* program() const { return activeProgram_; }
    void clearWarp();
    void addControlPrims();
    void addVariablePrims();
    void addProcedurePrims();
    QVariant callProcedure(Block* b);
    QVariant forLoop(Block* b);
    QVariant getParam(Block* b);
    Variable* varNamed(const QString& name);
    Prim variablePrim(int kind);

    CodingApp* app_;
    std::unique_ptr<BlockExecuteManager> blockExecuteMan_;
    std::unique_ptr<Primitives> primitives_;
    QHash<QString, Prim> primTable_;
    // Run operations that keep state of their own block (a variable at hand): made per block.
    QHash<QString, std::function<Prim()>> primMakers_;
    std::vector<std::unique_ptr<Thread>> threads_;
    std::vector<std::unique_ptr<Thread>> retired_;
    Thread* activeThread_ = nullptr;
    ProgramObj* activeProgram_ = nullptr;
    bool yield_ = false;
    bool waiting_ = false;
    bool waited_ = false;  // by the last yield: a warp thread's, at each yield
    bool redraw_ = false;
    bool stoppedDuringPass_ = false;
    // The budget follows the program's clock unless it was given a measure of its own.
    void followClock();
    // The program's time moves on at the end of a pass (or is marked for reading when needed).
    void sampleTime() {
        // The application's clock costs a system call: it is read when a block asks for the time.
        if (clockGiven_)
            currentMSecs_ = clock_();
        else
            timeStale_ = true;
    }
    qint32 programNow();
    bool pastWarpLimit() { return budget_.reached(kWarpLimitMs + 1, currentMSecs_); }
    FrameBudget budget_;
    bool budgetGiven_ = false;
    bool clockGiven_ = false;
    bool timeStale_ = false;
    qint32 currentMSecs_ = 0;
    Thread* warpThread_ = nullptr;
    Block* warpBlock_ = nullptr;
    Clock clock_;
};
