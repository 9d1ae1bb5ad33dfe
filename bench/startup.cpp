// Process start to the first scene painted, for the app and for a minimal Qt program that
// opens one QGraphicsView, measured in the same run as whole processes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>

namespace {
void runProcess(benchmark::State& state, const QString& program, const QStringList& args) {
    for (auto _ : state) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        p.setStandardErrorFile(QProcess::nullDevice());
        const auto begin = std::chrono::steady_clock::now();
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("the program did not finish cleanly");
            return;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

QString binDir() { return QCoreApplication::applicationDirPath(); }

void BM_MinimalGraphicsView(benchmark::State& state) { runProcess(state, binDir() + "/minimal_view", {}); }

void BM_AppToFirstScene(benchmark::State& state) {
    runProcess(state, binDir() + "/BrivelBleTool", {"--quit-after-start"});
}
}  // namespace

BENCHMARK(BM_MinimalGraphicsView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AppToFirstScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
