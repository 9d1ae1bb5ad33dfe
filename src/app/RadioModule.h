#pragma once
// The radio backend lives in a module of its own (built as brivel-radio.so), so that QtBluetooth
// and the libraries it pulls in are loaded only on machines that use the radio. It is found and
// loaded as base/PrivateModule says, and stays loaded, since the centrals it makes run its code.

#include <QString>
#include <QStringList>

class BleCentral;

class RadioModule final {
public:
    // The module, loaded on the first call; null when it cannot be loaded, which is logged with
    // the reason and kept in problem().
    static const RadioModule* load();
    // Why the module could not be loaded; empty when it was, or was never needed.
    static QString problem();
    // The files looked at, in order.
    static QStringList candidates();
    // For tests: the file to load instead of the usual places (empty restores them). The last
    // load is forgotten, so the next one tries again.
    static void useFileForTests(const QString& file);

    BleCentral* createCentral() const { return create_(); }
    bool adapterListed() const { return adapterListed_(); }

    using Create = BleCentral* (*)();
    using AdapterListed = bool (*)();
    RadioModule(Create create, AdapterListed listed) : create_(create), adapterListed_(listed) {}

private:
    Create create_;
    AdapterListed adapterListed_;
};
