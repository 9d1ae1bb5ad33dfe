// What a block costs in memory on the road a project file takes headless (brivel-project): the
// text, the reader's tree, the program's copy of the scripts and the blocks, each in heap bytes
// per block, measured with the allocator's own count of bytes in use. The peaks compare the
// tool's old road (everything alive at once while the blocks are built) with its road now (the
// text and the tree gone before the blocks are built).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCoreApplication>

#include "program/Block.h"
#include "program/BlockArg.h"
#include "program/ProgramObj.h"
#include "program/Specs.h"
#include "text/JsonUtil.h"

namespace {

// Heap bytes in use, small and mapped blocks alike.
qint64 heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// One green-flag stack of about `blocks` Tarvik blocks as users make them: moves with a
// direction and a speed, waits, sensor reporters in set blocks, stops.
QString projectOf(int blocks) {
    QString text = QStringLiteral(
        R"({"objName": "big", "variables": [{"name": "v", "value": 0, "isPersistent": false}], "scripts": [[0, 0, [["whenGreenFlag"])");
    for (int n = 1; n < blocks;) {
        switch (n % 4) {
        case 0: text += QStringLiteral(R"(, ["movingDirection", "forward", "150"])"); ++n; break;
        case 1: text += QStringLiteral(R"(, ["wait:elapsed:from:", "0.5"])"); ++n; break;
        case 2: text += QStringLiteral(R"(, ["setVar:to:", "v", ["ValueOfUltrasonic"]])"); n += 2; break;
        default: text += QStringLiteral(R"(, ["stopMove"])"); ++n; break;
        }
    }
    return text + QStringLiteral("]]]}");
}

int blockCount(ProgramObj& program) {
    int n = 0;
    for (Block* top : program.scripts) top->allBlocksDo([&n](Block*) { ++n; });
    return n;
}

void BM_HeadlessProjectMemory(benchmark::State& state) {
    const QString text = projectOf(int(state.range(0)));
    double tree = 0, copy = 0, blocks = 0;
    int count = 0;
    for (auto _ : state) {
        const qint64 start = heapInUse();
        JsonUtil::Parsed parsed = JsonUtil::parse(text);
        const qint64 parsedAt = heapInUse();
        ProgramObj program;
        if (!program.readJSON(parsed.value)) {
            state.SkipWithError("the project does not read");
            return;
        }
        const qint64 copiedAt = heapInUse();
        parsed = {};
        const qint64 withoutTree = heapInUse();
        if (!program.instantiateFromJSON(Specs::commands_Tarvik()).isEmpty()) {
            state.SkipWithError("the project has blocks Tarvik lacks");
            return;
        }
        // The copy of the scripts goes at the end of the building.
        const qint64 builtAt = heapInUse();
        count = blockCount(program);
        tree = double(parsedAt - start);
        copy = double(copiedAt - parsedAt);
        blocks = double(builtAt - (withoutTree - (copiedAt - parsedAt)));
        state.PauseTiming();
        program.deleteScripts();
        state.ResumeTiming();
    }
    const double textBytes = double(text.size()) * 2;
    state.counters["blocks"] = count;
    state.counters["text_B_per_block"] = textBytes / count;
    state.counters["tree_B_per_block"] = tree / count;
    state.counters["copy_B_per_block"] = copy / count;
    state.counters["blocks_B_per_block"] = blocks / count;
    state.counters["old_peak_B_per_block"] = (textBytes + tree + copy + blocks) / count;
    state.counters["peak_B_per_block"] = (copy + blocks) / count;
}

// The fixed part of the objects behind a block (its items, slots and strings come on top).
void BM_BlockObjectSizes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sizeof(Block));
    state.counters["sizeof_Block"] = double(sizeof(Block));
    state.counters["sizeof_Item"] = double(sizeof(Block::Item));
    state.counters["sizeof_BlockArg"] = double(sizeof(BlockArg));
    state.counters["sizeof_JsonValue"] = double(sizeof(JsonValue));
}

}  // namespace

BENCHMARK(BM_HeadlessProjectMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlockObjectSizes)->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
