// Reading a catalogue, as the start does once, and one lookup, as every shown text makes one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include "base/FrameClock.h"
#include "text/PoReader.h"
#include "text/Translator.h"

namespace {
// Times two costs apart from each other: parsing the German catalogue from bytes already in
// memory, so disk access stays out of the figure, and translating one text through the loaded
// dictionary.
QByteArray catalogueBytes(const char* lang) {
    QFile f(QCoreApplication::applicationDirPath() + "/assets/locale/" + lang + ".po");
    // A file that cannot be opened looks the same as an empty one, and the caller skips on both.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void BM_ReadCatalogue(benchmark::State& state) {
    const QByteArray bytes = catalogueBytes("de");
    if (bytes.isEmpty()) {
        state.SkipWithError("no built catalogue");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(PoReader::read(bytes));
    // Passes times file size, which the library reports as bytes per second.
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

void BM_TranslatorMap(benchmark::State& state) {
    Translator::setLanguageValue(QStringLiteral("de"));
    FrameClock::shared().advance(16);  // the catalogue arrives on the next frame
    // With an empty dictionary the loop would time lookups that can find nothing.
    if (Translator::dictionarySize() == 0) {
        state.SkipWithError("no built catalogue");
        return;
    }
    const QString key = QStringLiteral("Set the Left wheel to speed %m.speedLevel ,Right wheel speed to %m.speedLevel");
    for (auto _ : state) benchmark::DoNotOptimize(Translator::map(key));
}
}  // namespace

BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslatorMap);

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, since applicationDirPath() depends on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
