// Random texts through the whole project reader: text, JsonUtil, the program object and BlockIO
// to blocks, with the block table of a model the first byte picks. A text may be refused, but
// nothing crashes or leaks; a text that opens as a project writes out as a text that opens again
// and writes the same, with no message about a block the first reading had not reported.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "program/Specs.h"
#include "program/ProgramObj.h"
#include "text/JsonUtil.h"

namespace {

const char* const kModels[] = {"Tarvik", "Pimlo", "Quillet"};

QString writtenAgain(const QString& text, const QString& model, QStringList* problems) {
    ProgramObj program;
    const JsonUtil::Parsed parsed = JsonUtil::parse(text);
    if (!parsed.ok() || !program.readJSON(parsed.value)) return QString();
    *problems = program.instantiateFromJSON(Specs::commandsFor(model));
    const QString written = JsonUtil::stringify(program);
    program.deleteScripts();
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QString model = QString::fromLatin1(kModels[data[0] % 3]);
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QStringList problems;
    const QString first = writtenAgain(input, model, &problems);
    if (first.isNull()) return 0;
    QStringList again;
    const QString second = writtenAgain(first, model, &again);
    if (second != first) {
        std::fprintf(stderr, "first:\n%s\nsecond:\n%s\n", qPrintable(first), qPrintable(second));
        __builtin_trap();
    }
    // What the first reading built reads without new complaints: at most the unknown ops again.
    for (const QString& p : again)
        if (!p.contains(QLatin1String("an op this model does not know"))) {
            std::fprintf(stderr, "new problem: %s\n", qPrintable(p));
            __builtin_trap();
        }
    return 0;
}
