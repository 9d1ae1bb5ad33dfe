// Undo and redo on the coding screen, on the started app (phone screen, virtual robots), with a
// canvas of 500 blocks (50 stacks of 10):
// - a finger moved the bottom three blocks of one stack under another; "step" is the CPU time
//   of one undo or one redo of that move, the canvas's figures following;
// - "commit" is what every edit costs the history: the snapshot of all 500 blocks and its
//   difference from the last one, after a slot value changed.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "app/Root.h"
#include "base/Logger.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/blocks/TouchManage.h"
#include "interpreter/BlockRuntime.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "program/EditHistory.h"
#include "program/ProgramObj.h"
#include "program/Specs.h"
#include "screens/coding/CodingScreen.h"
#include "tools/driver/AppDriver.h"
#include "CodingApp.h"

namespace {


Block* make(const QString& op) {
    const BlockSpec* row = Specs::specForOp(Specs::commands_Tarvik(), op);
    return new Block(*row, Specs::blockColor(row->category));
}

// The coding screen showing 50 stacks of 10 blocks, its history empty.
CodingScreen* openCanvasOf500() {
    CodingScreen* s = openCodingScreen(false);
    if (!s) return nullptr;
    s->programObj()->clearScripts();
    for (int i = 0; i < 50; ++i) {
        Block* top = make(QStringLiteral("movingDirection"));
        for (int k = 1; k < 10; ++k) top->bottomBlock()->insertBlock(make(k % 3 ? "ServoAngle" : "stopMove"));
        top->x = 10 + (i % 10) * 160;
        top->y = 10 + (i / 10) * 260;
        s->programObj()->scripts << top;
    }
    s->runtime()->installProject([s](ProgramObj* p) { s->scriptsPanel()->viewScriptsFor(p); });
    s->history()->reset();
    return s;
}

Block* nth(Block* top, int i) {
    for (int k = 0; k < i && top; ++k) top = top->nextBlock();
    return top;
}

void BM_UndoRedoMoveOn500(benchmark::State& state) {
    CodingScreen* s = openCanvasOf500();
    if (!s) {
        state.SkipWithError("no coding screen");
        return;
    }
    Block* from = s->programObj()->scripts[0];
    Block* to = s->programObj()->scripts[1];
    BlockView* carried = BlockView::of(nth(from, 7));
    const QPointF start = carried->localToGlobal(QPointF(2, 4));
    BlockView* under = BlockView::of(to->bottomBlock());
    const QPointF end = under->localToGlobal(QPointF(2, 4 + under->height() - 2)) + QPointF(2, 0);
    g_app->press(start);
    for (int i = 1; i <= 8; ++i) {
        AppDriver::step();
        g_app->move(start + (end - start) * (i / 8.0));
    }
    g_app->release(end);
    AppDriver::step();
    if (s->history()->undoCount() != 1 || nth(to, 10) == nullptr) {
        state.SkipWithError("the finger's move made no step");
        return;
    }
    for (auto _ : state) {
        s->undo();
        s->redo();
    }
    int blocks = 0;
    s->programObj()->allBlocksDo([&](Block*) { ++blocks; });
    state.counters["blocks"] = blocks;
    state.counters["step"] = benchmark::Counter(double(state.iterations()) * 2,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CommitOn500(benchmark::State& state) {
    CodingScreen* s = openCanvasOf500();
    if (!s) {
        state.SkipWithError("no coding screen");
        return;
    }
    BlockArg* slot = nth(s->programObj()->scripts[3], 1)->args()[0].slot;
    int i = 0;
    for (auto _ : state) {
        slot->setArgValue(QString::number(30 + (++i % 2) * 60));
        benchmark::DoNotOptimize(s->history()->commit());
    }
    state.counters["blocks"] = 500;
}

}  // namespace

BENCHMARK(BM_UndoRedoMoveOn500)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CommitOn500)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) { return runCodingBenchmarks(argc, argv); }
