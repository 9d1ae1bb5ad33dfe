// Process start to the first scene painted, for the app and for a minimal Qt program that
// opens one QGraphicsView, in the same run. Each program prints the monotonic clock when its
// first scene has been painted; the time counts from just before the process is started.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {
QString binDir() { return QCoreApplication::applicationDirPath(); }

// One start of the program to its first painted scene, in milliseconds; negative if it failed.
double startOnce(const QString& program, const QStringList& args) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    const auto begin = std::chrono::steady_clock::now().time_since_epoch();
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("first-scene-painted-ns ")) {
            const long long start = std::chrono::duration_cast<std::chrono::nanoseconds>(begin).count();
            return double(line.mid(23).toLongLong() - start) / 1e6;
        }
    return -1;
}

void runProcess(benchmark::State& state, const QString& program, const QStringList& args) {
    for (auto _ : state) {
        const double ms = startOnce(program, args);
        if (ms < 0) {
            state.SkipWithError("the program did not report its first paint");
            return;
        }
        state.SetIterationTime(ms / 1e3);
    }
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_MinimalGraphicsView(benchmark::State& state) { runProcess(state, binDir() + "/minimal_view", {}); }

// The yardstick and the app started in turn, so that a machine that slows down or speeds up
// during the run moves both alike; the medians and their ratio are the counters.
void BM_AppOverMinimalInTurn(benchmark::State& state) {
    std::vector<double> minimal, app;
    for (auto _ : state) {
        const double m = startOnce(binDir() + "/minimal_view", {});
        const double a = startOnce(binDir() + "/BrivelBleTool", {"--quit-after-start"});
        if (m < 0 || a < 0) {
            state.SkipWithError("a program did not report its first paint");
            return;
        }
        minimal.push_back(m);
        app.push_back(a);
        state.SetIterationTime((m + a) / 1e3);
    }
    state.counters["minimal_ms"] = median(minimal);
    state.counters["app_ms"] = median(app);
    state.counters["ratio"] = median(app) / median(minimal);
}

void BM_AppToFirstScene(benchmark::State& state) {
    runProcess(state, binDir() + "/BrivelBleTool", {"--quit-after-start"});
}
}  // namespace

BENCHMARK(BM_MinimalGraphicsView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AppToFirstScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_AppOverMinimalInTurn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
