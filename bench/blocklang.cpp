// Finding a block's row by op, as the project reader does once per block it reads: the last row
// of the longest table, and an op no table has (an earlier form's block).
#include <benchmark/benchmark.h>

#include "program/BlockDescriptions.h"
#include "program/Specs.h"

namespace {
void BM_SpecForOp(benchmark::State& state, const char* op) {
    const QList<BlockSpec>& table = Specs::commands_pimlo();
    const QString key = QString::fromLatin1(op);
    for (auto _ : state) benchmark::DoNotOptimize(Specs::specForOp(table, key));
}

void BM_DescriptionOf(benchmark::State& state) {
    const QString model = QStringLiteral("Pimlo");
    const QString op = QStringLiteral("changeVar:by:");
    for (auto _ : state) benchmark::DoNotOptimize(BlockDescriptions::descriptionOf(model, op));
}
}  // namespace

BENCHMARK_CAPTURE(BM_SpecForOp, last_row, "warpSpeed");
BENCHMARK_CAPTURE(BM_SpecForOp, missing, "noSuchOp");
BENCHMARK(BM_DescriptionOf);
BENCHMARK_MAIN();
