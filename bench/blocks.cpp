// Building blocks from the Tarvik table: the headless model alone (what the project reader and
// runner pay), and model plus figure laid out and rasterised (what a palette pays). Per block:
// the inverse of items_per_second; one category's palette is built whole as well, to compare with a 16 ms frame.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "program/Specs.h"
#include "program/Block.h"
#include "display/blocks/BlockView.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "tools/driver/AppDriver.h"

namespace {

QList<const BlockSpec*> rows(int category = -1) {
    QList<const BlockSpec*> out;
    for (const BlockSpec& r : Specs::commands_Tarvik())
        if (!r.isSeparator() && (category < 0 || r.category == category)) out << &r;
    return out;
}

void BM_BuildModel(benchmark::State& state) {
    const auto all = rows();
    for (auto _ : state) {
        for (const BlockSpec* r : all) {
            Block b(*r);
            benchmark::DoNotOptimize(b.args().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * all.size());
}

void BM_BuildAndLayOut(benchmark::State& state) {
    const auto all = rows();
    for (auto _ : state) {
        for (const BlockSpec* r : all) {
            Block b(*r);
            benchmark::DoNotOptimize(BlockView::make(&b)->blockWidth());
        }
    }
    state.SetItemsProcessed(state.iterations() * all.size());
}

// A whole palette page: every block of one category, built, shown and laid out.
void BM_CategoryPalette(benchmark::State& state) {
    const int category = int(state.range(0));
    const auto some = rows(category);
    for (auto _ : state) {
        QList<Block*> blocks;
        for (const BlockSpec* r : some) {
            auto* b = new Block(*r);
            BlockView::make(b);
            blocks << b;
        }
        qDeleteAll(blocks);
    }
    state.counters["blocks"] = double(some.size());
}

// Typing one key into a number slot of a block inside a stack: measuring and a layout pass.
void BM_RelayoutAfterEdit(benchmark::State& state) {
    const BlockSpec* move = rows(Specs::motionCategory).first();
    auto* top = new Block(*move);
    for (int i = 0; i < 20; ++i) top->bottomBlock()->insertBlock(new Block(*move));
    BlockView::make(top);
    Block* mid = top;
    for (int i = 0; i < 10; ++i) mid = mid->nextBlock();
    int n = 0;
    for (auto _ : state) {
        for (const Block::Arg& a : mid->args())
            if (a.slot) {
                mid->setArg(int(&a - mid->args().data()), ++n % 1000);
                break;
            }
    }
    delete top;
}

}  // namespace

BENCHMARK(BM_BuildModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndLayOut)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CategoryPalette)->Arg(Specs::motionCategory)->Arg(Specs::controlCategory)->Arg(Specs::operatorsCategory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayoutAfterEdit)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The started app on a phone: its sheet holds the blocks' icons, its display scale is 2.
    QTemporaryDir storage;
    AppDriver driver(storage.path());
    if (!driver.start()) return 1;
    DebugLog::setSink([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    driver.stop();
    return 0;
}
