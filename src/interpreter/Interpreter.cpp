#include "interpreter/Interpreter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "program/BlockArg.h"
#include "interpreter/CodingApp.h"
#include "interpreter/Primitives.h"
#include "program/ProgramObj.h"
#include "interpreter/Thread.h"
#include "program/Variable.h"
#include "interpreter/BlockExecuteManager.h"
#include "text/NumberText.h"
#include "text/Translator.h"

namespace {
// Milliseconds since the first use: the application's clock. Sampled once per pass, so it is
// read straight from the monotonic clock.
qint32 appMSecs() {
    using namespace std::chrono;
    static const steady_clock::time_point since = steady_clock::now();
    return static_cast<qint32>(duration_cast<milliseconds>(steady_clock::now() - since).count());
}

bool isOp(const Block* b, const char* op) { return b && b->op == QLatin1String(op); }

const QString kCallsWithoutEnd =
    Translator::noop("A script was stopped: a block you defined called itself too many times without finishing.");
}  // namespace

Interpreter::Interpreter(CodingApp* app, const QString& model)
    : app_(app),
      blockExecuteMan_(std::make_unique<BlockExecuteManager>(app, this, model)),
      primitives_(std::make_unique<Primitives>(this)),
      clock_(appMSecs) {
    addControlPrims();
    addVariablePrims();
    addProcedurePrims();
    primitives_->addPrimsTo(primTable_);
}

Interpreter::~Interpreter() {
    for (auto& t : threads_)
        if (t->topBlock) t->topBlock->hideRunFeedback();
}

void Interpreter::setClock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(appMSecs); }

void Interpreter::setBudgetClock(Clock clock) { budgetClock_ = std::move(clock); }

qint32 Interpreter::elapsedInFrame() const {
    return budgetClock_ ? budgetClock_() - budgetStart_ : currentMSecs_ - startTime_;
}

qint32 Interpreter::realMSecs() { return appMSecs(); }

void Interpreter::receiveData(const QString& text) { blockExecuteMan_->reporterCompleted(text); }

// ---------------------------------------------------------------------------------------------
// Threads

void Interpreter::toggleThread(Block* hat, ProgramObj* target) {
    for (auto it = threads_.begin(); it != threads_.end(); ++it) {
        if ((*it)->topBlock == hat && (*it)->target == target) {
            Thread* t = it->get();
            if (t->block) t->block->hideRunFeedback();
            hat->hideRunFeedback();
            if (activeThread_ == t) activeThread_ = nullptr;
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
        if (t->block) t->block->hideRunFeedback();
        if (t->topBlock) t->topBlock->hideRunFeedback();
    }
    // Blocks of the active thread may still be on the call stack: retire, delete later.
    for (auto& t : threads_) retired_.push_back(std::move(t));
    threads_.clear();
    if (activeThread_) activeThread_->stop();
    activeThread_ = nullptr;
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
        if (t->block) t->block->hideRunFeedback();
        t->stop();
    }
}

void Interpreter::clearWarp() {
    warpThread_ = nullptr;
    warpBlock_ = nullptr;
}

void Interpreter::stepThreads() {
    retired_.clear();
    startTime_ = clock_();
    currentMSecs_ = startTime_;
    if (budgetClock_) budgetStart_ = budgetClock_();
    redraw_ = false;
    if (threads_.empty()) return;
    while (elapsedInFrame() < kFrameBudgetMs) {
        if (warpThread_ && !warpThread_->block) clearWarp();
        stoppedDuringPass_ = false;
        int ran = 0;
        bool anyDone = false;
        // Threads may be stopped (and the list emptied) by a block of any thread.
        for (size_t i = 0; i < threads_.size(); ++i) {
            Thread* t = threads_[i].get();
            activeThread_ = t;
            waiting_ = false;
            stepActiveThread();
            if (stoppedDuringPass_) break;
            if (!t->block) anyDone = true;
            if (!waiting_) ++ran;
        }
        activeThread_ = nullptr;
        if (stoppedDuringPass_) return;
        if (anyDone) {
            for (auto it = threads_.begin(); it != threads_.end();) {
                if ((*it)->block) {
                    ++it;
                    continue;
                }
                if ((*it)->topBlock) (*it)->topBlock->hideRunFeedback();
                if (warpThread_ == it->get()) clearWarp();
                it = threads_.erase(it);
            }
            if (threads_.empty()) return;
        }
        currentMSecs_ = clock_();
        if (redraw_ || ran == 0) return;
    }
}

void Interpreter::stepActiveThread() {
    Thread* t = activeThread_;
    if (!t->block) return;
    yield_ = false;
    for (;;) {
        if (t == warpThread_) currentMSecs_ = clock_();
        Block* b = t->block;
        b->showRunFeedback();
        evalCmd(b);
        if (stoppedDuringPass_ || activeThread_ != t) return;
        if (yield_) {
            if (t != warpThread_) return;
            if (elapsedInFrame() > kWarpLimitMs) return;
            yield_ = false;
            continue;
        }
        // The block completed. (A control block may have made an inner block current.)
        if (t->block) {
            t->block->hideRunFeedback();
            t->block = t->block->nextBlock();
        }
        while (!t->block) {
            if (!t->popState()) return;  // the script has ended
            if (t->block == warpBlock_ && t->firstTime) {
                clearWarp();
                t->block->hideRunFeedback();
                t->block = t->block->nextBlock();
            } else if (t->isLoop) {
                if (t != warpThread_ || elapsedInFrame() > kWarpLimitMs) return;
                break;
            } else {
                if (isOp(t->block, "call")) t->firstTime = true;
                t->block->hideRunFeedback();
                t->block = t->block->nextBlock();
            }
        }
    }
}

void Interpreter::startCmdList(Block* first, bool loop, const QVariantList* argList) {
    Thread* t = activeThread_;
    if (!t) return;
    if (!first) {
        if (loop) plainYield();
        return;
    }
    if (t->depth() >= Thread::kMaxDepth) {
        stopCallsWithoutEnd(t);
        return;
    }
    t->isLoop = loop;
    t->pushStateForBlock(first);
    if (argList) {
        t->args = *argList;
        t->hasArgs = true;
    }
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
    if (blockExecuteMan_->cheakOpExist(b->op)) {
        BlockExecuteManager* man = blockExecuteMan_.get();
        b->opFunction = [man](Block* blk) { return man->primExtensionOp(blk); };
        // A robot reporter in a slot holds its block back until the reply is in.
        if (b->isReporter) b->isRequester = true;
        return;
    }
    auto maker = primMakers_.constFind(b->op);
    if (maker != primMakers_.constEnd()) {
        b->opFunction = maker.value()();
        return;
    }
    auto it = primTable_.constFind(b->op);
    if (it != primTable_.constEnd()) {
        b->opFunction = it.value();
        return;
    }
    b->opFunction = [](Block*) { return QVariant(); };
}

QVariant Interpreter::evalCmd(Block* b) {
    if (!b) return 0.0;
    if (!b->opFunction) bindOp(b);
    if (!b->args().isEmpty() && checkBlockingArgs(b)) {
        doYield();
        return {};
    }
    return b->opFunction(b);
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
        if (checkBlockingArgs(r)) {
            blocked = true;
        } else if (r->isRequester && (r->requestState == 0 || r->requestState == 1)) {
            blocked = true;
            if (r->requestState == 0) evalCmd(r);
        }
    }
    return blocked;
}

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
        if (!digit) return std::numeric_limits<double>::quiet_NaN();
        return NumberText::toNumber(QStringView(s));
    }
    return NumberText::toNumber(x);
}

bool Interpreter::isTrue(const QVariant& x) {
    switch (x.typeId()) {
    case QMetaType::Bool: return x.toBool();
    case QMetaType::QString: return !x.toString().isEmpty();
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
    Thread* t = activeThread_;
    double ms = std::trunc(1000.0 * seconds);
    if (!(ms > 0)) ms = 0;
    // A wake-up time past the end of the clock's signed 32-bit count is held at its end: the
    // wait then lasts until Stop instead of wrapping round into the past.
    t->tmp = static_cast<qint32>(std::min(double(currentMSecs_) + ms, double(std::numeric_limits<qint32>::max())));
    t->firstTime = false;
    doYield();
}

bool Interpreter::checkTimer() {
    Thread* t = activeThread_;
    if (currentMSecs_ >= t->tmp) {
        t->tmp = 0;
        t->firstTime = true;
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
        if (activeThread_->firstTime) {
            startTimer(numarg(b, 0));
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
        Thread* t = activeThread_;
        if (t->firstTime) {
            const double n = std::floor(numarg(b, 0) + 0.5);
            const double count = std::isnan(n) ? 0.0 : std::clamp(n, 0.0, 2147483647.0);
            t->tmp = static_cast<qint32>(count);
            t->firstTime = false;
        }
        if (t->tmp > 0) {
            --t->tmp;
            startCmdList(b->subStack1(), true);
        } else {
            t->firstTime = true;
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
    if (t->firstTime) {
        const QVariant name = arg(b, 0);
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
            walked = std::isnan(n) || n < 1 ? 0.0 : std::min(std::trunc(n), kMostCounted);
        }
        Variable* v = varNamed(name.toString());
        t->args = QVariantList{QVariant::fromValue(static_cast<void*>(v)), walked};
        t->hasArgs = true;
        t->tmp = 0;
        t->firstTime = false;
    }
    const QVariant walked = t->args.value(1);
    const auto* list = walked.typeId() == QMetaType::QVariantList ? static_cast<const QVariantList*>(walked.constData())
                                                                   : nullptr;
    const qsizetype count = list ? list->size() : static_cast<qsizetype>(walked.toDouble());
    auto* v = static_cast<Variable*>(t->args.value(0).value<void*>());
    if (t->tmp < count) {
        if (v) v->value = list ? list->at(t->tmp) : QVariant(double(t->tmp + 1));
        ++t->tmp;
        startCmdList(b->subStack1(), true);
    } else {
        t->args.clear();
        t->hasArgs = false;
        t->tmp = 0;
        t->firstTime = true;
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

// Each variable block keeps the variable it found, with the name and program generation it was
// found for, and looks it up again only when one of them changed (the user picked another
// name, a project was installed).
Interpreter::Prim Interpreter::variablePrim(int kind) {
    struct Found {
        QString name;
        Variable* var = nullptr;
        ProgramObj* program = nullptr;
        quint64 generation = 0;
    };
    auto found = std::make_shared<Found>();
    auto lookUp = [this, found](const QString& name) -> Variable* {
        Thread* t = activeThread_;
        ProgramObj* program = t ? t->target : nullptr;
        if (!program) return nullptr;
        // The same text as last time is usually the very same string.
        if (found->var && found->program == program && found->generation == program->generation &&
            ((name.constData() == found->name.constData() && name.size() == found->name.size()) || found->name == name))
            return found->var;
        found->var = program->cachedVar(name);
        found->name = name;
        found->program = program;
        found->generation = program->generation;
        return found->var;
    };
    switch (kind) {
    case 0:
        return [lookUp](Block* b) {
            Variable* v = lookUp(b->spec);
            return v ? v->value : QVariant(0.0);
        };
    case 1:
        return [this, lookUp](Block* b) {
            if (Variable* v = lookUp(textOf(arg(b, 0)))) v->value = arg(b, 1);
            return QVariant();
        };
    default: {
        // The amount's text is read once while it stays the same text.
        struct Amount {
            QString text;
            double value = 0;
        };
        auto amount = std::make_shared<Amount>();
        return [this, lookUp, amount](Block* b) {
            const Block::Arg name = b->getNormalizedArg(0);
            Variable* v = name.slot && name.slot->argValue.typeId() == QMetaType::QString
                              ? lookUp(*static_cast<const QString*>(name.slot->argValue.constData()))
                              : lookUp(textOf(arg(b, 0)));
            if (!v) return QVariant();
            const Block::Arg a = b->getNormalizedArg(1);
            double by;
            if (a.slot && a.slot->argValue.typeId() == QMetaType::QString) {
                const QString& text = *static_cast<const QString*>(a.slot->argValue.constData());
                if (text.constData() != amount->text.constData() || text.size() != amount->text.size()) {
                    amount->text = text;
                    const double n = NumberText::toNumber(QStringView(text));
                    amount->value = std::isnan(n) ? 0.0 : n;
                }
                by = amount->value;
            } else {
                by = numarg(b, 1);
            }
            v->value = NumberText::toNumber(v->value) + by;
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
        if (!def) return {};
        program->procCache.insert(b->spec, def);
    }
    // A yield here only ends the thread's turn after this call has been entered.
    if (warpThread_) {
        t->firstTime = false;
        if (elapsedInFrame() > kWarpLimitMs) plainYield();
    } else if (def->warpProcFlag) {
        warpBlock_ = b;
        warpThread_ = t;
        t->firstTime = true;
    } else if (t->isRecursiveCall(b, def)) {
        plainYield();
    }
    QVariantList values;
    for (int i = 0; i < def->parameterNames.size(); ++i) values << arg(b, i);
    startCmdList(def, false, &values);
    return {};
}

QVariant Interpreter::getParam(Block* b) {
    Thread* t = activeThread_;
    if (b->parameterIndex < 0) {
        // The definition this reporter sits in: the top of its stack.
        Block* top = b->topBlock();
        if (top && top->op == QLatin1String("procDef")) b->parameterIndex = top->parameterNames.indexOf(b->spec);
    }
    const int i = b->parameterIndex;
    if (!t || !t->hasArgs || i < 0 || i >= t->args.size()) return 0.0;
    return t->args.at(i);
}
