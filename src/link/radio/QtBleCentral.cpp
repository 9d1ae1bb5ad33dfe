/*
 * Runs Bluetooth Low Energy through Qt for one adapter. Most Qt signals pass through reports_,
 * whose own signals go out as those of BleCentral, while the start and end of connections are
 * handled here. links_ holds one entry per device identifier from connectDevice until dropLink. A
 * link is used in the order connectDevice, discoverServices, discoverCharacteristics, then
 * subscribe or writeValue; a step taken too early is ignored or answered as failed. Without an
 * adapter local_ and agent_ stay null, and scans and connections are refused.
 */
#include "link/radio/QtBleCentral.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyService>

#include "base/Logger.h"

#ifdef BRIVEL_WATCH_BLUEZ
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#endif

QtBleCentral::QtBleCentral(QObject* parent) : BleCentral(parent), reports_(new QtBleReports(this)) {
    connect(reports_, &QtBleReports::adapterStateChanged, this, &BleCentral::adapterStateChanged);
    connect(reports_, &QtBleReports::centralStateChanged, this, &BleCentral::centralStateChanged);
    connect(reports_, &QtBleReports::discovered, this, &BleCentral::deviceDiscovered);
    connect(reports_, &QtBleReports::servicesDiscovered, this, &BleCentral::servicesDiscovered);
    connect(reports_, &QtBleReports::characteristicsDiscovered, this, &BleCentral::characteristicsDiscovered);
    connect(reports_, &QtBleReports::characteristicValueChanged, this, &BleCentral::characteristicValueChanged);
    connect(reports_, &QtBleReports::characteristicError, this, &BleCentral::characteristicError);
    connect(reports_, &QtBleReports::writeResult, this, &BleCentral::writeResult);
    connect(reports_, &QtBleReports::subscriptionResult, this, &BleCentral::subscriptionResult);

    // Without an adapter the radio stack is left alone altogether.
    if (QBluetoothLocalDevice::allDevices().isEmpty()) {
        logger(this, "no Bluetooth adapter on this machine");
        return;
    }
    local_ = new QBluetoothLocalDevice(this);
    reports_->setInitialState(QtBleReports::stateFor(local_->isValid(), local_->hostMode()));
    connect(local_, &QBluetoothLocalDevice::hostModeStateChanged, reports_,
            [this](QBluetoothLocalDevice::HostMode mode) { reports_->hostModeChanged(local_->isValid(), mode); });
    agent_ = new QBluetoothDeviceDiscoveryAgent(this);
    // Zero: scan until stopped, where the platform allows it.
    agent_->setLowEnergyDiscoveryTimeout(0);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, reports_, &QtBleReports::deviceDiscovered);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, reports_, &QtBleReports::deviceUpdated);
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this](QBluetoothDeviceDiscoveryAgent::Error) { logger(this, "scan error: {0}", agent_->errorString()); });
    // Platforms that end a scan by themselves get a new one, so reports keep coming.
    connect(agent_, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] {
        // The flag tells a scan that ran out from one that was stopped: stopScan clears it before
        // it stops the agent.
        if (scanWanted_) agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    });
    // A scan ends with the adapter. BlueZ stops discovering then, but QtBluetooth's agent stays
    // active without a word, and a scan asked for once the adapter is back would never start.
    connect(reports_, &QtBleReports::centralStateChanged, this, [this](const QString& state) {
        if (state != QLatin1String("off")) return;
        // Cleared before the stop, so that a finished signal cannot start the scan again. Once the
        // adapter is back, scanning needs a new startScan.
        scanWanted_ = false;
        if (agent_->isActive()) agent_->stop();
    });
    watchBluez();
}

void QtBleCentral::watchBluez() {
#ifdef BRIVEL_WATCH_BLUEZ
    const QString service = QStringLiteral("org.bluez");
    QDBusConnection bus = QDBusConnection::systemBus();
    auto* watcher = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                // When one daemon replaces another, both owners are set. The old one's end comes
                // first, so that bluezChanged finds bluezGone_ set.
                if (!oldOwner.isEmpty()) bluezGone();
                if (!newOwner.isEmpty()) bluezChanged();
            });
    // A daemon that is back exports its adapter a moment after taking its name.
    bus.connect(service, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                QStringLiteral("InterfacesAdded"), this, SLOT(bluezChanged()));
#endif
}

void QtBleCentral::bluezGone() {
    // Its links, its scan and its adapter went with it, without a word to QtBluetooth.
    logger(this, "the Bluetooth service went away");
    bluezGone_ = true;
    // The keys are copied because dropLink erases entries while the loop runs. Connected links
    // report their end here, before the adapter's state changes below.
    const QStringList ids = links_.keys();
    for (const QString& id : ids) dropLink(id, true);
    reports_->hostModeChanged(true, QBluetoothLocalDevice::HostPoweredOff);
}

void QtBleCentral::bluezChanged() {
    // InterfacesAdded also comes for devices BlueZ finds in ordinary use, and the flag keeps those
    // out. After a loss, calls that come before the adapter reads "on" change nothing, and the
    // flag stays set for the next one.
    if (!bluezGone_ || adapterState() != QLatin1String("on")) return;
    logger(this, "the Bluetooth service is back");
    bluezGone_ = false;
    reports_->hostModeChanged(local_->isValid(), local_->hostMode());
}

QtBleCentral::~QtBleCentral() {
    scanWanted_ = false;
    for (Link& link : links_) {
        if (!link.controller) continue;
        // Cut off first, so that nothing the controller emits while it is deleted reaches
        // dropLink, which would erase from links_ in the middle of this loop.
        link.controller->disconnect(this);
        delete link.controller;
    }
}

BleCentral::Authorisation QtBleCentral::authorisationStatus() const {
    // Desktop systems grant Bluetooth to every program; mobile builds ask at install time.
    return Authorisation::Authorised;
}

// The answer goes out before this call returns, so the caller has to be connected to
// authorisationChanged beforehand.
void QtBleCentral::requestAuthorisation() { Q_EMIT authorisationChanged(authorisationStatus()); }

QString QtBleCentral::adapterState() const {
    return local_ ? QtBleReports::stateFor(local_->isValid(), local_->hostMode()) : QStringLiteral("unsupported");
}

// QUuid parses only the full form of a UUID, so the text goes through longUuid first.
QBluetoothUuid QtBleCentral::toQt(const QString& uuid) { return QBluetoothUuid(QUuid(longUuid(uuid))); }

void QtBleCentral::startScan() {
    // A request made while the adapter is not on is dropped, not remembered: scanWanted_ stays as
    // it was and the caller has to ask again.
    if (!agent_ || adapterState() != QLatin1String("on")) return;
    scanWanted_ = true;
    if (!agent_->isActive()) agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleCentral::stopScan() {
    scanWanted_ = false;
    if (agent_ && agent_->isActive()) agent_->stop();
}

// Looks only at the identifier, so {id, {}} is enough to find a link. The pointer leads into
// links_ itself and must not be kept across an insert or a dropLink.
QtBleCentral::Link* QtBleCentral::linkFor(const BleDevice& device) {
    auto it = links_.find(device.identifier);
    return it == links_.end() ? nullptr : &*it;
}

bool QtBleCentral::connectDevice(const BleDevice& device) {
    // The controller is made from the device information of a scan, so a module that has not been
    // seen yet cannot be connected.
    if (!local_ || !reports_->hasSeen(device.identifier)) return false;
    // A link that is up or still being made counts as accepted; no second controller is created
    // for the same module.
    if (Link* existing = linkFor(device)) return existing->controller != nullptr;
    QLowEnergyController* controller = QLowEnergyController::createCentral(reports_->seen(device.identifier), this);
    if (!controller) return false;
    // The entry has to exist before connectToDevice, since the handlers below do nothing when they
    // find none.
    links_.insert(device.identifier, Link{device, controller, {}, false});
    // The handlers capture the identifier rather than a Link pointer, because the entry may be
    // gone or moved by the time they run.
    const QString id = device.identifier;
    connect(controller, &QLowEnergyController::connected, this, [this, id] {
        Link* link = linkFor({id, {}});
        if (!link) return;
        link->connected = true;
        Q_EMIT deviceConnected(link->device);
    });
    connect(controller, &QLowEnergyController::errorOccurred, this, [this, id, controller](QLowEnergyController::Error) {
        Link* link = linkFor({id, {}});
        if (!link) return;
        const QString error = controller->errorString();
        // Once connected, an error is only logged and the disconnected signal decides when the
        // link ends. Before that, the error ends the attempt.
        if (link->connected) {
            logger(this, "link error on {0}: {1}", link->device.name, error);
            return;
        }
        // Copied because dropLink erases the entry that link points to. With the entry gone before
        // connectionFailed goes out, a listener may call connectDevice again at once.
        const BleDevice failed = link->device;
        dropLink(id, false);
        Q_EMIT connectionFailed(failed, error);
    });
    connect(controller, &QLowEnergyController::disconnected, this, [this, id] { dropLink(id, true); });
    connect(controller, &QLowEnergyController::discoveryFinished, this, [this, id, controller] {
        if (Link* link = linkFor({id, {}})) reports_->servicesFound(link->device, controller->services());
    });
    controller->connectToDevice();
    return true;
}

void QtBleCentral::dropLink(const QString& identifier, bool report) {
    auto it = links_.find(identifier);
    if (it == links_.end()) return;
    // Copied and erased before any signal goes out: a listener of deviceDisconnected no longer
    // finds the link in connectedDevices and may connect anew, and a second drop of the same
    // identifier returns above.
    const Link link = *it;
    links_.erase(it);
    for (QLowEnergyService* s : link.services) s->deleteLater();
    if (link.controller) {
        // This often runs inside one of the controller's own signals, so it may not be deleted on
        // the spot. Its handlers are cut now, because a late signal would otherwise act on a newer
        // link with the same identifier.
        link.controller->disconnect(this);
        link.controller->deleteLater();
    }
    // An attempt that never came up was never announced by deviceConnected, so its end is not
    // announced either.
    if (report && link.connected) Q_EMIT deviceDisconnected(link.device);
}

void QtBleCentral::disconnectDevice(const BleDevice& device) {
    Link* link = linkFor(device);
    if (!link || !link->controller) return;
    // A live link is closed through Qt, whose disconnected signal then leads to dropLink and the
    // report. An attempt still running is dropped at once and silently.
    if (link->connected) link->controller->disconnectFromDevice();
    else dropLink(device.identifier, false);
}

QList<BleDevice> QtBleCentral::connectedDevices() const {
    QList<BleDevice> out;
    for (const Link& link : links_)
        if (link.connected) out << link.device;
    return out;
}

void QtBleCentral::discoverServices(const BleDevice& device) {
    // The answer comes later, when discoveryFinished hands the services found to reports_.
    if (Link* link = linkFor(device); link && link->connected) link->controller->discoverServices();
}

// Null until discoverCharacteristics has created the service object for this link.
QLowEnergyService* QtBleCentral::serviceFor(const BleDevice& device, const QString& service) {
    Link* link = linkFor(device);
    return link ? link->services.value(longUuid(service)) : nullptr;
}

// The list of wanted characteristics is not used: Qt discovers all details of a service together.
void QtBleCentral::discoverCharacteristics(const BleDevice& device, const QString& service, const QStringList&) {
    Link* link = linkFor(device);
    if (!link || !link->connected) return;
    QLowEnergyService* s = link->services.value(longUuid(service));
    if (!s) {
        s = link->controller->createServiceObject(toQt(service), this);
        if (!s) {
            logger(this, "{0} has no service {1}", device.name, service);
            // An empty list answers the request, so that the caller is not left waiting for a
            // service the module lacks.
            Q_EMIT characteristicsDiscovered(device, service, {});
            return;
        }
        // Kept for the life of the link and watched only once; a repeated request reuses the
        // object, so its signals do not arrive twice.
        link->services.insert(longUuid(service), s);
        watchService(device, s);
    }
    // RemoteService means that the details are not discovered yet. In the later states a repeated
    // call starts nothing.
    if (s->state() == QLowEnergyService::RemoteService) s->discoverDetails();
}

void QtBleCentral::watchService(const BleDevice& device, QLowEnergyService* s) {
    connect(s, &QLowEnergyService::stateChanged, reports_, [this, device, s](QLowEnergyService::ServiceState state) {
        // Read anew at each state change, since Qt knows the characteristics only after the
        // details are discovered.
        QList<QBluetoothUuid> chars;
        for (const QLowEnergyCharacteristic& c : s->characteristics()) chars << c.uuid();
        reports_->serviceStateChanged(device, s->serviceUuid(), state, chars);
    });
    connect(s, &QLowEnergyService::characteristicChanged, reports_,
            [this, device](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                reports_->characteristicChanged(device, c.uuid(), value);
            });
    connect(s, &QLowEnergyService::characteristicWritten, reports_,
            [this, device](const QLowEnergyCharacteristic& c, const QByteArray&) { reports_->characteristicWritten(device, c.uuid()); });
    connect(s, &QLowEnergyService::descriptorWritten, reports_,
            [this, device](const QLowEnergyDescriptor& d, const QByteArray& value) {
                // The value goes along because it tells switching on (01 00) from switching off
                // (00 00).
                reports_->descriptorWritten(device, d.uuid(), value);
            });
    connect(s, &QLowEnergyService::errorOccurred, reports_,
            [this, device](QLowEnergyService::ServiceError error) { reports_->serviceError(device, error); });
}

void QtBleCentral::setNotifications(const BleDevice& device, const QString& service, const QString& characteristic, bool on) {
    QLowEnergyService* s = serviceFor(device, service);
    // A missing service, characteristic or descriptor each yields an invalid object that carries
    // through to the one check below.
    const QLowEnergyCharacteristic c = s ? s->characteristic(toQt(characteristic)) : QLowEnergyCharacteristic();
    const QLowEnergyDescriptor cccd =
        c.isValid() ? c.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration) : QLowEnergyDescriptor();
    if (!cccd.isValid()) {
        // Only a failed subscribe is answered; an unsubscribe with nothing to switch off ends
        // silently.
        if (on) Q_EMIT subscriptionResult(device, characteristic, false);
        return;
    }
    s->writeDescriptor(cccd, on ? QLowEnergyCharacteristic::CCCDEnableNotification : QLowEnergyCharacteristic::CCCDDisable);
}

void QtBleCentral::subscribe(const BleDevice& device, const QString& service, const QString& characteristic) {
    setNotifications(device, service, characteristic, true);
}

void QtBleCentral::unsubscribe(const BleDevice& device, const QString& service, const QString& characteristic) {
    setNotifications(device, service, characteristic, false);
}

bool QtBleCentral::writeValue(const BleDevice& device, const QString& service, const QString& characteristic,
                              const QByteArray& value) {
    QLowEnergyService* s = serviceFor(device, service);
    // Characteristics can be looked up and written only after discoverCharacteristics has
    // completed; until then the caller gets false.
    if (!s || s->state() != QLowEnergyService::RemoteServiceDiscovered) return false;
    const QLowEnergyCharacteristic c = s->characteristic(toQt(characteristic));
    if (!c.isValid()) return false;
    // The serial modules take both; a write without response keeps the 60 ms pace.
    const bool noResponse = c.properties().testFlag(QLowEnergyCharacteristic::WriteNoResponse);
    s->writeCharacteristic(c, value, noResponse ? QLowEnergyService::WriteWithoutResponse : QLowEnergyService::WriteWithResponse);
    // True says that the write was handed to Qt, not that it arrived. Errors come later through
    // serviceError, and a write without response gets no confirmation.
    return true;
}

void QtBleCentral::releaseService() {
    stopScan();
    const QStringList ids = links_.keys();
    for (const QString& id : ids) {
        // Closing may run dropLink within the call, through the disconnected signal. The drop
        // below then finds nothing; otherwise it removes the link and reports it, so the end is
        // told once either way.
        if (Link* link = linkFor({id, {}}); link && link->connected) link->controller->disconnectFromDevice();
        dropLink(id, true);
    }
}
