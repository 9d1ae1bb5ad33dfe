// Process start to the first scene painted, for the app and for a minimal Qt program that
// opens one QGraphicsView, in the same run. Each program prints the monotonic clock when its
// first scene has been painted; the time counts from just before the process is started.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>

namespace {
void runProcess(benchmark::State& state, const QString& program, const QStringList& args) {
    for (auto _ : state) {
        QProcess p;
        p.setStandardErrorFile(QProcess::nullDevice());
        const auto begin = std::chrono::steady_clock::now().time_since_epoch();
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("the program did not finish cleanly");
            return;
        }
        long long painted = 0;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.startsWith("first-scene-painted-ns ")) painted = line.mid(23).toLongLong();
        if (painted == 0) {
            state.SkipWithError("the program did not report its first paint");
            return;
        }
        const long long start = std::chrono::duration_cast<std::chrono::nanoseconds>(begin).count();
        state.SetIterationTime(double(painted - start) / 1e9);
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
