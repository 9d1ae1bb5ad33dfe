/*
 * Chooses the texts for a model by its exact name and stamps each with its time; sending them is
 * left to the caller.
 */
#include "protocol/FindSignal.h"

#include "protocol/BracketCommand.h"
#include "protocol/CommandObject.h"

namespace {
// Step i is due at i times 400 ms, so three texts fall at 0, 400 and 800.
QList<FindSignal::Step> spaced(const QStringList& texts) {
    QList<FindSignal::Step> steps;
    for (qsizetype i = 0; i < texts.size(); ++i) steps.append({qint64(i) * FindSignal::kSpacingMs, texts[i]});
    return steps;
}

QString servo(int angle) { return CommandObject(6).data(angle).toJson(); }

// The same level in all three colour members gives white, or dark at 0.
QString quilletLight(int level) { return CommandObject(8).data(0).data(level).data(level).data(level).toJson(); }
}  // namespace

QList<FindSignal::Step> FindSignal::of(const QString& model) {
    if (model == QLatin1String("Tarvik")) return spaced({servo(60), servo(120), servo(90)});
    if (model == QLatin1String("Wendal")) return spaced({"8", "7", "8", "7"});
    if (model == QLatin1String("Pimlo")) {
        // The u suffix picks the unsigned overload; a plain int would be ambiguous between
        // unsigned and double.
        const QString beep = BracketCommand("BEEPS").field(661u).field(0.25).text();
        const QString white = BracketCommand("RGB").field(255u).field(255u).field(255u).field(0u).field(1u).field(0u).text();
        return spaced({beep, white});
    }
    if (model == QLatin1String("Gosmer")) return spaced({"1"});
    if (model == QLatin1String("Quillet"))
        return spaced({quilletLight(255), quilletLight(0), quilletLight(255), quilletLight(0)});
    return {};
}
