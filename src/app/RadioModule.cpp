/*
 * Loads the radio's code through one shared PrivateModule and wraps its two entry points in a
 * RadioModule.
 */
#include "app/RadioModule.h"

#include <optional>

#include "base/PrivateModule.h"

namespace {
PrivateModule& module() {
    // The order of the two entry names matters: load() casts the first to Create and the second to
    // AdapterListed, and a swap would still compile.
    static PrivateModule m(QStringLiteral("radio"), Klass::of<RadioModule>(), QStringLiteral(BRIVEL_RADIO_MODULE_FILE),
                           "brivel_radio_version", {"brivel_radio_create_central", "brivel_radio_adapter_listed"});
    return m;
}
}  // namespace

QStringList RadioModule::candidates() { return module().candidates(); }

const RadioModule* RadioModule::load() {
    static std::optional<RadioModule> radio;
    const QList<QFunctionPointer>* entries = module().load();
    if (!entries) return nullptr;
    if (!radio)
        radio.emplace(reinterpret_cast<Create>(entries->at(0)), reinterpret_cast<AdapterListed>(entries->at(1)));
    return &*radio;
}

QString RadioModule::problem() { return module().problem(); }

void RadioModule::useFileForTests(const QString& file) { module().useFileForTests(file); }
