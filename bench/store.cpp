// The project store: a save as the coding screen makes one (one transaction, synced to disk), the
// list the project panel shows, and the first use that opens and checks the file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "link/store/DataManager.h"
#include "base/Logger.h"

namespace {
// A project text of about 4 KB, the size of a program of a few dozen blocks.
QString projectText(int n) {
    return QStringLiteral("{\"objName\":\"p%1\",\"children\":[%2]}").arg(n).arg(QStringLiteral("{\"op\":\"x\"},").repeated(330));
}

class Store {
public:
    explicit Store(int projects) {
        DataManager::setStorePath(dir_.filePath(DataManager::FILE_NAME));
        for (int i = 1; i <= projects; ++i)
            DataManager::getInstance().addProject(ProjectRow{-1, 2, projectText(i), {}}, QString::number(i));
    }
    ~Store() { DataManager::setStorePath({}); }
    DataManager& store() { return DataManager::getInstance(); }

private:
    QTemporaryDir dir_;
};

void BM_AddProject(benchmark::State& state) {
    Store s(0);
    int n = 0;
    for (auto _ : state) {
        ++n;  // before the call: its arguments are read in no set order
        benchmark::DoNotOptimize(s.store().addProject(ProjectRow{-1, 2, projectText(n), {}}, QString::number(n)));
    }
}

void BM_UpdateProject(benchmark::State& state) {
    Store s(1);
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.store().updateProject(ProjectRow{1, 2, projectText(++n), {}}, 1));
}

void BM_ListProjects(benchmark::State& state) {
    Store s(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(s.store().getProjectByModelId(2));
}

void BM_FirstUse(benchmark::State& state) {
    Store s(int(state.range(0)));
    for (auto _ : state) {
        DataManager::releaseInstance();
        benchmark::DoNotOptimize(s.store().haveProject(1));
    }
}
}  // namespace

BENCHMARK(BM_AddProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListProjects)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstUse)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    DebugLog::setSink([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
