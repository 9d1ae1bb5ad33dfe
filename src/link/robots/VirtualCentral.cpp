/*
 * Plays a Bluetooth radio for simulated robots: requests look up the robot for a device, check its
 * link, and answer through signals, often after a delay on the frame clock. A client has to
 * connect, discover the characteristics and then write, in that order, and must subscribe before
 * it hears the robot. The flags for this live on each robot. They are cleared in dropLink, where
 * links end whether the client, the adapter or releaseService closes them.
 */
#include "link/robots/VirtualCentral.h"

#include "base/RepeatTimer.h"
#include "base/GlobalState.h"
#include "base/Logger.h"
#include "link/robots/VirtualGosmer.h"
#include "link/robots/VirtualPimlo.h"
#include "link/robots/VirtualQuillet.h"
#include "link/robots/VirtualTarvik.h"
#include "link/robots/VirtualWendal.h"

VirtualCentral::VirtualCentral(QObject* parent) : BleCentral(parent) {
    robots_ << makeRobot(QStringLiteral("Tarvik"), QStringLiteral("HC-08 Tarvik"), QStringLiteral("D0:B5:C2:90:7A:01"));
    robots_ << makeRobot(QStringLiteral("Wendal"), QStringLiteral("HC-02 Wendal"), QStringLiteral("D0:B5:C2:90:7A:02"));
    robots_ << makeRobot(QStringLiteral("Pimlo"), QStringLiteral("HC-08 Pimlo"), QStringLiteral("D0:B5:C2:90:7A:03"));
    robots_ << makeRobot(QStringLiteral("Gosmer"), QStringLiteral("HC-42 Gosmer"), QStringLiteral("D0:B5:C2:90:7A:04"));
    robots_ << makeRobot(QStringLiteral("Quillet"), QStringLiteral("QX27 Quillet"), QStringLiteral("D0:B5:C2:90:7A:05"));
    advertiser_ = new RepeatTimer(advertiseIntervalMs, [this] { advertise(); }, this);
}

VirtualCentral::~VirtualCentral() {
    // Pending connects capture this, so they are withdrawn before it goes.
    for (FrameClock::Id id : pendingConnects_) FrameClock::shared().cancel(id);
}

VirtualRobot* VirtualCentral::makeRobot(const QString& model, const QString& moduleName, const QString& identifier) {
    if (model == QLatin1String("Tarvik")) return new VirtualTarvik(this, moduleName, identifier);
    if (model == QLatin1String("Wendal")) return new VirtualWendal(this, moduleName, identifier);
    if (model == QLatin1String("Pimlo")) return new VirtualPimlo(this, moduleName, identifier);
    if (model == QLatin1String("Gosmer")) return new VirtualGosmer(this, moduleName, identifier);
    if (model == QLatin1String("Quillet")) return new VirtualQuillet(this, moduleName, identifier);
    return nullptr;
}

VirtualRobot* VirtualCentral::addRobot(const QString& model, const QString& moduleName, const QString& identifier, int rssi) {
    // A second robot for the same device could not be reached through robotFor, which returns the
    // first match.
    if (robotFor(BleDevice{identifier, moduleName})) return nullptr;
    VirtualRobot* r = makeRobot(model, moduleName, identifier);
    if (!r) return nullptr;
    r->setRssi(rssi);
    robots_ << r;
    return r;
}

VirtualRobot* VirtualCentral::robot(const QString& model) const {
    // With several robots of one model this gives the earliest, so one from addRobot stays behind
    // the built-in one.
    for (VirtualRobot* r : robots_)
        if (r->model() == model) return r;
    return nullptr;
}

VirtualRobot* VirtualCentral::robotFor(const BleDevice& device) const {
    for (VirtualRobot* r : robots_)
        if (r->device() == device) return r;
    return nullptr;
}

// Even 0 ms goes through the clock instead of calling fn directly. The clock counts in seconds.
void VirtualCentral::after(qint64 ms, std::function<void()> fn) { FrameClock::shared().callLater(ms / 1000.0, std::move(fn), this); }

void VirtualCentral::requestAuthorisation() {
    after(0, [this] { Q_EMIT authorisationChanged(Authorisation::Authorised); });
}

QString VirtualCentral::adapterState() const { return adapterOn_ ? QStringLiteral("on") : QStringLiteral("off"); }

void VirtualCentral::setAdapterOn(bool on) {
    if (adapterOn_ == on) return;
    adapterOn_ = on;
    logger(this, "virtual adapter {0}", adapterState());
    // Switching on again does not resume the scan; startScan has to be called anew.
    if (!on) advertiser_->stop();
    Q_EMIT adapterStateChanged(adapterState());
    Q_EMIT centralStateChanged(adapterState());
    // Links fall after the state signals, so the adapter's change is announced before the
    // disconnections.
    if (!on)
        for (VirtualRobot* r : robots_) dropLink(r);
}

bool VirtualCentral::scanning() const { return advertiser_->running(); }

void VirtualCentral::startScan() {
    if (!adapterOn_) return;
    advertiser_->start();
}

void VirtualCentral::stopScan() { advertiser_->stop(); }

void VirtualCentral::advertise() {
    for (VirtualRobot* r : robots_) {
        // A module that is connected stops advertising.
        if (!r->powered() || r->connected()) continue;
        Q_EMIT deviceDiscovered(r->device(), r->advertisedRssi());
    }
}

bool VirtualCentral::connectDevice(const BleDevice& device) {
    VirtualRobot* r = robotFor(device);
    if (!adapterOn_ || !r) return false;
    // True means accepted. A repeated request neither starts a second attempt nor restarts the
    // delay, and an existing link gives no new deviceConnected.
    if (r->connected() || pendingConnects_.contains(device.identifier)) return true;
    pendingConnects_.insert(device.identifier, FrameClock::shared().callLater(connectDelayMs / 1000.0, [this, r] {
        // Removed first, whatever follows: an entry left behind would make later requests look
        // pending and return true without trying.
        pendingConnects_.remove(r->device().identifier);
        // A module that is off never answers; the attempt just goes unanswered.
        if (!r->powered() || !adapterOn_) return;
        r->connected_ = true;
        logger(this, "{0} connected", r->device().name);
        Q_EMIT deviceConnected(r->device());
    }, this));
    return true;
}

void VirtualCentral::disconnectDevice(const BleDevice& device) {
    // An attempt cancelled here ends without a signal, since no link was reported for it.
    if (pendingConnects_.contains(device.identifier)) FrameClock::shared().cancel(pendingConnects_.take(device.identifier));
    VirtualRobot* r = robotFor(device);
    if (!r || !r->connected()) return;
    // If the link is lost in the meantime, dropLink finds it closed and emits nothing, so the loss
    // is not told twice.
    after(gattDelayMs, [this, r] { dropLink(r); });
}

void VirtualCentral::dropLink(VirtualRobot* r) {
    if (pendingConnects_.contains(r->device().identifier))
        FrameClock::shared().cancel(pendingConnects_.take(r->device().identifier));
    if (!r->connected()) return;
    // Cleared before the signal, so a listener sees the closed link and can connect again at once.
    // The new link then needs its own discovery and subscription.
    r->connected_ = false;
    r->subscribed_ = false;
    r->discovered_ = false;
    logger(this, "{0} disconnected", r->device().name);
    Q_EMIT deviceDisconnected(r->device());
}

QList<BleDevice> VirtualCentral::connectedDevices() const {
    QList<BleDevice> out;
    for (VirtualRobot* r : robots_)
        if (r->connected()) out << r->device();
    return out;
}

void VirtualCentral::discoverServices(const BleDevice& device) {
    VirtualRobot* r = robotFor(device);
    if (!r || !r->connected()) return;
    after(gattDelayMs, [this, r] {
        // Checked again because the link can drop during the delay. Two services besides the
        // robot's own are listed, so the client has to pick the right one.
        if (r->connected())
            Q_EMIT servicesDiscovered(r->device(), {longUuid(QStringLiteral("1800")), longUuid(QStringLiteral("1801")), r->serviceUuid()});
    });
}

void VirtualCentral::discoverCharacteristics(const BleDevice& device, const QString& service, const QStringList&) {
    VirtualRobot* r = robotFor(device);
    if (!r || !r->connected()) return;
    after(gattDelayMs, [this, r, service] {
        if (!r->connected()) return;
        QStringList chars{r->notifyCharacteristic()};
        // A module that notifies and writes through one characteristic lists it once.
        if (!sameUuid(r->writeCharacteristic(), r->notifyCharacteristic())) chars << r->writeCharacteristic();
        const bool ours = sameUuid(service, r->serviceUuid());
        // Opens the way for writeValue. Asking for another service gives an empty list and does
        // not open it.
        if (ours) r->discovered_ = true;
        Q_EMIT characteristicsDiscovered(r->device(), service, ours ? chars : QStringList());
    });
}

void VirtualCentral::subscribe(const BleDevice& device, const QString&, const QString& characteristic) {
    VirtualRobot* r = robotFor(device);
    if (!r || !r->connected()) return;
    const bool ok = sameUuid(characteristic, r->notifyCharacteristic());
    // Takes effect at once, while the result follows after gattDelayMs; notifications can
    // therefore come before it.
    if (ok) r->subscribed_ = true;
    after(gattDelayMs, [this, r, characteristic, ok] { Q_EMIT subscriptionResult(r->device(), characteristic, ok); });
}

void VirtualCentral::unsubscribe(const BleDevice& device, const QString&, const QString& characteristic) {
    VirtualRobot* r = robotFor(device);
    // No signal answers this, and notifyPhone drops what the robot sends from now on.
    if (r && sameUuid(characteristic, r->notifyCharacteristic())) r->subscribed_ = false;
}

bool VirtualCentral::writeValue(const BleDevice& device, const QString&, const QString& characteristic,
                                const QByteArray& value) {
    VirtualRobot* r = robotFor(device);
    // False means that the robot got nothing and no writeResult follows.
    if (!r || !r->connected() || !sameUuid(characteristic, r->writeCharacteristic())) return false;
    // As on the radio: no write before the characteristic is discovered.
    if (!r->discovered_) {
        logger(this, "{0}: a write before its characteristics are discovered", r->device().name);
        return false;
    }
    // Exactly maxWrite bytes still pass; the caller has to split anything longer.
    if (value.size() > VirtualRobot::maxWrite) {
        logger(this, "{0} refuses a write of {1} bytes", r->device().name, value.size());
        return false;
    }
    r->receiveChunk(value);
    after(0, [this, r, characteristic] { Q_EMIT writeResult(r->device(), characteristic, true); });
    return true;
}

void VirtualCentral::notifyPhone(VirtualRobot* r, const QByteArray& bytes) {
    // Nothing is kept for later: what a robot sends before the subscription does not reach the
    // client.
    if (!r->connected() || !r->subscribed()) return;
    Q_EMIT characteristicValueChanged(r->device(), r->notifyCharacteristic(), bytes);
}

void VirtualCentral::releaseService() {
    stopScan();
    // dropLink also cancels a connect still pending, so none completes afterwards. The adapter
    // stays on, so scanning and connecting can start again.
    for (VirtualRobot* r : robots_) dropLink(r);
}
