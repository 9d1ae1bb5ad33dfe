// Unpacking the sheet's textures as a scene does on first use, and the splash PNG decode that
// a start skips when the sheet is ready first.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include "display/assets/RawTexture.h"

namespace {
QString imagesDir() { return QCoreApplication::applicationDirPath() + "/assets/images/x2"; }

// Reads every file into memory up front, so the timed loop measures unpacking and not the disk. A
// missing folder gives an empty list, and a file that cannot be opened is left out.
QList<QByteArray> sheetFiles() {
    QList<QByteArray> files;
    const QDir dir(imagesDir() + "/UI");
    for (const QString& name : dir.entryList({"*.tex"}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) files << f.readAll();
    }
    return files;
}

void BM_UnpackWholeSheet(benchmark::State& state) {
    const QList<QByteArray> files = sheetFiles();
    if (files.isEmpty()) {
        state.SkipWithError("no built sheet");
        return;
    }
    qint64 pixels = 0, packed = 0;
    for (auto _ : state) {
        // Restarted on each pass, so after the loop both totals describe one pass over the sheet,
        // however many iterations ran.
        pixels = packed = 0;
        for (const QByteArray& f : files) {
            const QImage img = RawTexture::decode(f);
            pixels += img.sizeInBytes();
            packed += f.size();
        }
    }
    // The rate counts unpacked bytes: 10 iterations of 40 MB of pixels report 400 MB processed,
    // while the counters below stay at one pass.
    state.SetBytesProcessed(state.iterations() * pixels);
    state.counters["textures"] = double(files.size());
    state.counters["packed_MB"] = double(packed) / 1e6;
    state.counters["pixels_MB"] = double(pixels) / 1e6;
}

void BM_DecodeSplashPng(benchmark::State& state) {
    QFile f(imagesDir() + "/logo.png");
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no built splash");
        return;
    }
    const QByteArray bytes = f.readAll();
    // The file is already in memory, so only the decode is timed; DoNotOptimize keeps its unused
    // result from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(QImage::fromData(bytes));
}
}  // namespace

BENCHMARK(BM_UnpackWholeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSplashPng)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, since imagesDir() asks it for the application's
    // folder.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
