#pragma once
// A program run headless: blocks built from a model's table, an interpreter whose clock the test
// sets, and an app that records what would go to the robot. Replies are handed to the
// interpreter as the runner hands them on from its link.

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <ostream>

#include "program/Specs.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "interpreter/BlockRuntime.h"
#include "interpreter/CodingApp.h"
#include "interpreter/Interpreter.h"
#include "program/ProgramObj.h"
#include "program/Variable.h"
#include "interpreter/BlockExecuteManager.h"
#include "base/FrameClock.h"
#include "display/Globals.h"

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class RecordingApp final : public CodingApp {
public:
    void sendData(const QString& text) override { sent << text; }
    void threadStarted() override { ++started; }
    void threadStoped() override { ++stopped; }
    void scriptStopped(const QString& why) override { stoppedWhy << why; }
    QStringList sent;
    QStringList stoppedWhy;
    int started = 0;
    int stopped = 0;
};

class InterpreterTest : public ::testing::Test {
public:
    void SetUp() override { useModel(QStringLiteral("Tarvik")); }
    void TearDown() override {
        runtime.reset();
        interp.reset();
        program.deleteScripts();
        FrameClock::shared().reset();
        Globals::currentDevive.clear();
    }

    void useModel(const QString& model) {
        runtime.reset();
        interp.reset();
        Globals::currentDevive = model;
        interp = std::make_unique<Interpreter>(&app, model);
        interp->setClock([this] { return now; });
        runtime = std::make_unique<BlockRuntime>(&app, interp.get(), &program);
    }

    // A block of the current model's table, with its defaults, or a list of set values. Ops the
    // palette does not offer (they load from projects) get a reporter with two text slots.
    Block* make(const QString& op, const QVariantList& values = {}) {
        const BlockSpec* row = Specs::specForOp(Specs::commandsFor(Globals::currentDevive), op);
        auto* b = row ? new Block(*row, Specs::blockColor(row->category))
                      : new Block(QStringLiteral("%s %s"), QStringLiteral("r"), Specs::operatorsCategory, op);
        for (int i = 0; i < values.size(); ++i) b->setArg(i, values[i]);
        return b;
    }
    Block* readVar(const QString& name) {
        return new Block(name, QStringLiteral("r"), Specs::variableColor, Specs::GET_VAR);
    }
    // A green-flag script of the given blocks, in order; returns the hat.
    Block* script(std::initializer_list<Block*> blocks) {
        Block* hat = make(QStringLiteral("whenGreenFlag"));
        Block* last = hat;
        for (Block* b : blocks) {
            last->insertBlock(b);
            last = b;
        }
        program.scripts << hat;
        return hat;
    }
    // Play: numbers the blocks and starts the green-flag scripts at the next frame.
    void play() {
        program.numberBlocks();
        program.allBlocksDo([](Block* b) { b->requestState = 0; });
        runtime->startGreenFlags();
        FrameClock::shared().advance(16);
    }
    // One frame: the clock moves on and the threads are stepped.
    void frame(qint32 ms = 16) {
        now += ms;
        FrameClock::shared().advance(ms);
        runtime->stepRuntime();
    }
    void reply(const QString& body) { interp->receiveData(body); }
    QVariant var(const QString& name) {
        Variable* v = program.lookupVar(name);
        return v ? v->value : QVariant();
    }

    RecordingApp app;
    ProgramObj program;
    std::unique_ptr<Interpreter> interp;
    std::unique_ptr<BlockRuntime> runtime;
    qint32 now = 1000;
};
