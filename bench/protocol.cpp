// The costs a running block program pays per robot command: numbers to text and back, one
// encoder row, and a second of a virtual robot's world.
#include <benchmark/benchmark.h>

#include "protocol/EncoderArgList.h"
#include "text/NumberText.h"
#include "protocol/PrimObjectFactor.h"
#include "link/robots/World.h"

namespace {
void BM_NumberFromNumber(benchmark::State& state) {
    const double values[] = {200, 0.25, 1.0 / 3, 1e21, 1.5e-7};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(NumberText::fromNumber(values[i++ % 5]));
}

void BM_NumberToNumber(benchmark::State& state) {
    const QString texts[] = {QStringLiteral("200"), QStringLiteral(" 1.5e3 "), QStringLiteral("0x1A"), QStringLiteral("abc")};
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(NumberText::toNumber(texts[i++ % 4]));
}

void BM_EncodeTarvikTimedMove(benchmark::State& state) {
    const auto table = PrimObjectFactor::forModel(QStringLiteral("Tarvik"));
    const EncoderArgList block(QStringLiteral("movingDirectionForSec"),
                               {QStringLiteral("to the left"), QStringLiteral("150"), QStringLiteral("2.7")});
    for (auto _ : state) benchmark::DoNotOptimize(table->creatObj(block, 4));
}

void BM_EncodePimloLight(benchmark::State& state) {
    const auto table = PrimObjectFactor::forModel(QStringLiteral("Pimlo"));
    const EncoderArgList block(QStringLiteral("setRGB:colorForSec"),
                               {QStringLiteral("all"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("1.5")});
    for (auto _ : state) benchmark::DoNotOptimize(table->creatObj(block, 4));
}

// Sixty frames of driving in a curve, and one distance reading per frame.
void BM_WorldSecondOfDriving(benchmark::State& state) {
    for (auto _ : state) {
        World w;
        for (int f = 0; f < 60; ++f) {
            w.drive(20, 25, 1.0 / 60);
            benchmark::DoNotOptimize(w.distanceAhead());
        }
    }
}
}  // namespace

BENCHMARK(BM_NumberFromNumber);
BENCHMARK(BM_NumberToNumber);
BENCHMARK(BM_EncodeTarvikTimedMove);
BENCHMARK(BM_EncodePimloLight);
BENCHMARK(BM_WorldSecondOfDriving)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
