/*
 * Runs the link to one robot module through a BleCentral: scanning, picking a module, connecting
 * and writing text at a steady pace. setup() has to connect the central's signals before
 * discoveries and connections are handled; once a device is connected, a second set of handlers
 * leads from services to characteristics to writing. Texts are cut into chunks with due times, and
 * a FrameClock call writes the front chunk and then schedules the next. Received bytes gather in
 * BleData, from which reply frames are taken and emitted. What a discovery report leads to depends
 * on awaited_ and autoConnect.
 */
#include "link/ble/Controller.h"

#include <QSysInfo>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "link/ble/ReplyFrames.h"
#include "link/ble/RobotMemory.h"
#include "base/GlobalState.h"
#include "base/Logger.h"
#include "base/EventNames.h"

namespace {
// The length of the character at `i`: a pair of surrogates is one character.
qsizetype characterAt(const QString& text, qsizetype i) {
    // A high surrogate without its partner, or at the very end, counts as one unit, so the loops
    // that use this keep moving forward.
    return (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// Splits a text into pieces of `length` characters; a character outside the basic plane is
// never cut in half.
QStringList splitIntoChunks(const QString& text, int length) {
    // With length 3, "abcdefg" becomes "abc", "def" and "g"; an empty text gives no chunks. The
    // length must be at least 1, or start would never advance.
    QStringList chunks;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        for (int n = 0; n < length && end < text.size(); ++n) end += characterAt(text, end);
        chunks.append(text.mid(start, end - start));
        start = end;
    }
    return chunks;
}

// The UTF-8 of one chunk in writes of at most `maxBytes`, cut between characters only.
QList<QByteArray> splitIntoPackets(const QString& chunk, int maxBytes) {
    // The list starts with one empty packet so that last() is valid from the first character on.
    QList<QByteArray> packets{QByteArray()};
    for (qsizetype i = 0; i < chunk.size();) {
        const qsizetype n = characterAt(chunk, i);
        const QByteArray bytes = chunk.mid(i, n).toUtf8();
        // With a limit of 20, a 3-byte character after 19 bytes opens a new packet, as 22 would be
        // too many. The test for an empty packet lets a character longer than the limit go out
        // whole, without an empty packet before it.
        if (!packets.last().isEmpty() && packets.last().size() + bytes.size() > maxBytes) packets.append(QByteArray());
        packets.last().append(bytes);
        i += n;
    }
    return packets;
}
}  // namespace


Controller::Controller(BleCentral* central) : central_(central) {
    // As the parent, this object deletes the central, so the central must be on the heap and have
    // no other owner.
    central_->setParent(this);
    // Nobody can listen before the constructor returns: what it has to tell is kept.
    constructing_ = true;
    try {
        if (central_->isSupported()) {
            // This connection stays out of centralLinks_, so dispose() does not undo it.
            connect(central_, &BleCentral::authorisationChanged, this,
                    [this](BleCentral::Authorisation s) { logger(this, "authorisation changed: {0}", int(s)); });
            checkAndRequestAuthorisation();
        }
    } catch (const std::exception& e) {
        logger(this, "construction failed: {0}", e.what());
    }
    constructing_ = false;
}

Controller::~Controller() {
    // The waiting calls use this object, so they must not run after it is gone.
    if (chunkCall_) FrameClock::shared().cancel(chunkCall_);
    if (autoConnectCall_) FrameClock::shared().cancel(autoConnectCall_);
}

void Controller::checkAndRequestAuthorisation() {
    switch (central_->authorisationStatus()) {
    case BleCentral::Authorisation::Authorised:
        break;
    case BleCentral::Authorisation::NotDetermined:
        central_->requestAuthorisation();
        break;
    // Denied, Restricted and Unknown all end here; no new request is made for them.
    default:
        showPermissionMessage();
        break;
    }
}

void Controller::showPermissionMessage() {
    report(QStringLiteral("Bluetooth doesn't work without location permission"), true);
}

// Hands the kept messages over once: the list is left empty, so a second call returns nothing.
QList<Controller::Message> Controller::takeConstructionMessages() { return std::exchange(constructionMessages_, {}); }

void Controller::setup() {
    // Connecting the signals twice would run each handler twice per notification.
    if (isSetup) return;
    try {
        if (central_->isSupported()) {
            centralLinks_ << connect(central_, &BleCentral::adapterStateChanged, this,
                                     [this](const QString& s) { logger(this, "adapter state {0}", s); });
            centralLinks_ << connect(central_, &BleCentral::centralStateChanged, this, &Controller::onCentralState);
            centralLinks_ << connect(central_, &BleCentral::deviceDiscovered, this, &Controller::onDiscovered);
            centralLinks_ << connect(central_, &BleCentral::deviceConnected, this, &Controller::onConnected);
            centralLinks_ << connect(central_, &BleCentral::connectionFailed, this, &Controller::onConnectionFailed);
            centralLinks_ << connect(central_, &BleCentral::deviceDisconnected, this, &Controller::onDisconnected);
        } else {
            report(QStringLiteral("BluetoothLE not supported"), false);
        }
        // Also set when Bluetooth LE is unsupported, so that message is not repeated by each call
        // until dispose() has run.
        isSetup = true;
    } catch (const std::exception& e) {
        logger(this, "setup failed: {0}", e.what());
    }
}

void Controller::dispose() {
    if (!isSetup) return;
    try {
        // The handlers are still connected here, so a disconnection the backend reports during the
        // release still reaches onDisconnected().
        central_->releaseService();
    } catch (const std::exception& e) {
        logger(this, "release failed: {0}", e.what());
    }
    // Runs even when the release threw, so a following setup() starts without old connections. The
    // handlers in deviceLinks_ are not touched.
    for (const auto& c : centralLinks_) disconnect(c);
    centralLinks_.clear();
    isSetup = false;
}

QString Controller::getPhoneBleState() const { return central_->adapterState(); }

void Controller::refreshScan() {
    // Asked before isSetup, so the user hears about the switched-off adapter even when the
    // controller is not set up.
    if (getPhoneBleState() == QLatin1String("off")) {
        report(QStringLiteral("Please turn on Bluetooth"), false);
        return;
    }
    if (!isSetup) return;
    // Automatic mode takes any near module of a known type, so a wait for one particular module
    // ends here; otherwise onDiscovered() would go on ignoring all others.
    awaited_ = reconnecting_ = BleDevice();
    autoConnect = true;
    scanForPeripherals();
}

void Controller::stopRefreshScan() {
    awaited_ = reconnecting_ = BleDevice();
    autoConnect = false;
    stopScan();
}

void Controller::reconnectTo(const BleDevice& device) {
    if (!device.isValid()) return;
    if (getPhoneBleState() == QLatin1String("off")) {
        report(QStringLiteral("Please turn on Bluetooth"), false);
        return;
    }
    // Does nothing if already set up; after a dispose() it connects the handlers that the wait
    // depends on.
    setup();
    if (!isSetup) return;
    // A near module picked by automatic mode may be due to connect within the second; it must not
    // get in before the awaited one.
    if (autoConnectCall_) FrameClock::shared().cancel(autoConnectCall_);
    autoConnectCall_ = 0;
    logger(this, "waiting for {0} ({1}) to reconnect it", device.name, device.identifier);
    autoConnect = false;
    awaited_ = device;
    bleList.clear();
    scanForPeripherals();
}

void Controller::scanForPeripherals() { central_->startScan(); }

void Controller::stopScan() {
    if (isSetup) central_->stopScan();
}

// An rssi of -59 gives 1.0, and every 20 dBm weaker multiplies the result by ten: -79 gives 10.0.
// The sign is dropped, so callers must rule out 0 and positive values themselves.
double Controller::distanceFor(int rssi) {
    const int a = std::abs(rssi);
    return std::pow(10.0, (a - 59) / 20.0);
}

// For whole dBm values this accepts -45 to -1: -45 gives about 0.1995, -46 already about 0.224.
bool Controller::isNear(int rssi) {
    // A strength of 0 is no measurement at all (platforms list remembered devices so), not one
    // at the phone.
    return rssi < 0 && distanceFor(rssi) <= 0.2;
}

// The match is case-sensitive and may be anywhere in the name; a name holding both marks counts as
// QX27. onDiscovered() compares with "Unrecord" to keep automatic mode off other devices, so that
// text must stay the same in both places.
QString Controller::cheakName(const QString& name) {
    if (name.contains(QLatin1String("QX27"))) return QStringLiteral("QX27");
    if (name.contains(QLatin1String("HC"))) return QStringLiteral("HC");
    return QStringLiteral("Unrecord");
}

// Only QX27 has separate characteristics for the two directions; every other type, "Unrecord"
// included, uses ffe1 for both. The service is in short form on all platforms, the characteristics
// only on iOS.
Controller::ServiceDescription Controller::serviceFor(const QString& moduleType, bool ios) {
    const QString ffe1 = ios ? QStringLiteral("ffe1") : QStringLiteral("0000ffe1-0000-1000-8000-00805f9b34fb");
    const QString ffe2 = ios ? QStringLiteral("ffe2") : QStringLiteral("0000ffe2-0000-1000-8000-00805f9b34fb");
    if (moduleType == QLatin1String("QX27")) return {QStringLiteral("ffe0"), ffe2, ffe1};
    return {QStringLiteral("ffe0"), ffe1, ffe1};
}

bool Controller::runsOnIos() { return QSysInfo::productType() == QLatin1String("ios"); }

// The modes are tried in order: a module being awaited, then automatic connection, then filling
// the list for the user to choose from.
void Controller::onDiscovered(const BleDevice& device, int rssi) {
    if (awaited_.isValid()) {
        // The user picked this module: it connects wherever it is, and no other does meanwhile.
        if (device != awaited_) return;
        logger(this, "heard {0} ({1} dBm): reconnecting", device.name, rssi);
        awaited_ = BleDevice();
        // Remembered so that ConnectCheak() can go back to waiting for this module if the attempt
        // comes to nothing. With awaited_ cleared, further reports of it start no second attempt.
        reconnecting_ = device;
        stopScan();
        connect_peripheral(device);
        return;
    }
    if (autoConnect) {
        // Reports still on their way once the scan is stopped make no second attempt.
        if (autoConnectCall_ && FrameClock::shared().isPending(autoConnectCall_)) return;
        if (isNear(rssi) && cheakName(device.name) != QLatin1String("Unrecord")) {
            logger(this, "near module {0} ({1} dBm): connecting", device.name, rssi);
            stopScan();
            // Connects one second after the scan is stopped. The call holds its own copy of the
            // device, since the reference may no longer be valid by then.
            autoConnectCall_ = FrameClock::shared().callLater(1.0, [this, device] {
                autoConnectCall_ = 0;
                connect_peripheral(device);
            }, this);
        }
        return;
    }
    // A device is listed once per identifier until bleList is cleared, so its record keeps the
    // strength of the first report that carried a name.
    if (device.name.isEmpty() || bleList.contains(device.identifier)) return;
    bleList.append(device.identifier);
    QVariantMap record;
    record.insert(QStringLiteral("text"), device.name);
    record.insert(QStringLiteral("peripheral"), QVariant::fromValue(device));
    record.insert(QStringLiteral("uuid"), device.identifier);
    record.insert(QStringLiteral("rssi"), rssi);
    GlobalState::dispatcher.dispatchEventWith(EventNames::bleListChange, record);
}

void Controller::connect_peripheral(const BleDevice& peripheral) {
    // Set before connecting, because the device handlers read service_ for discovery, subscription
    // and writing.
    service_ = serviceFor(cheakName(peripheral.name), runsOnIos());
    logger(this, "connect {0} ({1})", peripheral.name, peripheral.identifier);
    if (central_->connectDevice(peripheral)) {
        FrameClock::shared().callLater(2.0, [this, peripheral] { ConnectCheak(peripheral); }, this);
        return;
    }
    logger(this, "connect refused; setting up again and asking once more");
    // Releases all the backend holds and connects the signals anew, so the second request starts
    // from a fresh state.
    dispose();
    setup();
    central_->connectDevice(peripheral);
}

void Controller::ConnectCheak(const BleDevice& peripheral) {
    // Any connected device ends the check, even if it is not the one this call was made for.
    if (!central_->connectedDevices().isEmpty()) return;
    logger(this, "no device connected two seconds after connecting {0}", peripheral.name);
    // A module the user asked for back is waited for again, as automatic mode scans again: its
    // own attempt failed, or an older check went off while it was being waited for.
    BleDevice again = awaited_;
    // For example, module A was awaited and heard, so reconnecting_ is A; with no link after two
    // seconds, again becomes A and reconnectTo() scans for it once more. A module still in
    // awaited_ takes precedence.
    if (!again.isValid() && peripheral == reconnecting_) again = peripheral;
    reconnecting_ = BleDevice();
    if (active_.isValid()) central_->unsubscribe(active_, service_.service, service_.notifyCharacteristic);
    central_->disconnectDevice(peripheral);
    dispose();
    setup();
    // Both scanning branches come after setup(), as they need its handlers; if the adapter is off,
    // they report that and do not scan.
    if (again.isValid()) reconnectTo(again);
    else if (autoConnect) refreshScan();
    else report(QStringLiteral("Connection failed, please refresh the list and reconnect!"), true);
}

void Controller::onConnected(const BleDevice& device) {
    // The first link keeps active_ and its handlers; taking over the newcomer would redirect the
    // queued text to another robot.
    if (central_->connectedDevices().size() > 1) {
        logger(this, "ignoring a second device {0}", device.name);
        central_->unsubscribe(device, service_.service, service_.notifyCharacteristic);
        return;
    }
    // Handlers left from an earlier link go first, or each reply would be handled twice.
    stopListeningOnDevice();
    active_ = device;
    // Text given from now on is queued, but nothing is written until the characteristics are known
    // and startWriting() runs.
    canWrite_ = false;
    listenOnDevice();
    logger(this, "connected {0}", device.name);
    // Kept for the whole link, so onDisconnected() names the model it began with even if the
    // current one has changed since.
    linkModel_ = GlobalState::currentDevive;
    endedByUser_ = false;
    reconnecting_ = BleDevice();
    RobotMemory::linked(linkModel_, device);
    GlobalState::bleIsConnect = true;
    GlobalState::dispatcher.dispatchEventWith(EventNames::hideConnecting);
    GlobalState::dispatcher.dispatchEventWith(EventNames::blueTConnected);
    // A listener to the events above may have ended the link, for instance through disable();
    // discovery then must not start.
    if (active_ == device) central_->discoverServices(device);
}

void Controller::listenOnDevice() {
    // Compares with active_ at the moment of the signal, so reports about an ignored second device
    // are passed over.
    auto mine = [this](const BleDevice& d) { return active_.isValid() && d == active_; };
    deviceLinks_ << connect(central_, &BleCentral::servicesDiscovered, this,
                            [this, mine](const BleDevice& d, const QStringList& services) {
                                if (!mine(d)) return;
                                logger(this, "services {0}", services.join(QLatin1Char(' ')));
                                central_->discoverCharacteristics(
                                    d, service_.service, {service_.writeCharacteristic, service_.notifyCharacteristic});
                            });
    deviceLinks_ << connect(central_, &BleCentral::characteristicsDiscovered, this,
                            [this, mine](const BleDevice& d, const QString& service, const QStringList& chars) {
                                if (!mine(d)) return;
                                logger(this, "characteristics of {0}: {1}", service, chars.join(QLatin1Char(' ')));
                                // The subscription is requested before the first chunk is
                                // scheduled, but writing does not wait for its result. If this
                                // report comes again, startWriting() ignores the repeat.
                                central_->subscribe(d, service_.service, service_.notifyCharacteristic);
                                startWriting();
                            });
    deviceLinks_ << connect(central_, &BleCentral::characteristicValueChanged, this,
                            [this, mine](const BleDevice& d, const QString&, const QByteArray& value) {
                                if (mine(d)) onValueChanged(d, value);
                            });
    deviceLinks_ << connect(central_, &BleCentral::characteristicError, this,
                            [this, mine](const BleDevice& d, const QString& c, const QString& error) {
                                if (mine(d)) logger(this, "characteristic {0} error: {1}", c, error);
                            });
    // A failure is only logged: the chunk has already left the queue, so it is not sent again.
    deviceLinks_ << connect(central_, &BleCentral::writeResult, this, [this, mine](const BleDevice& d, const QString& c, bool ok) {
        if (mine(d) && !ok) logger(this, "write to {0} failed", c);
    });
    deviceLinks_ << connect(central_, &BleCentral::subscriptionResult, this,
                            [this, mine](const BleDevice& d, const QString& c, bool ok) {
                                if (mine(d)) logger(this, "subscription to {0}: {1}", c, ok ? "made" : "failed");
                            });
}

void Controller::stopListeningOnDevice() {
    for (const auto& c : deviceLinks_) disconnect(c);
    deviceLinks_.clear();
}

void Controller::clearActiveDevice() {
    stopListeningOnDevice();
    active_ = BleDevice();
    canWrite_ = false;
    // Waiting text ends with its link; left in the queue, it would go to the next robot connected.
    chunks_.clear();
    if (chunkCall_) FrameClock::shared().cancel(chunkCall_);
    chunkCall_ = 0;
}

void Controller::onConnectionFailed(const BleDevice& device, const QString& error) {
    logger(this, "connection to {0} failed: {1}", device.name, error);
    report(QStringLiteral("Bluetooth connection failed!"), true);
    // No new scan starts here; that is left to the check scheduled when the connection request was
    // accepted.
    clearActiveDevice();
}

void Controller::onDisconnected(const BleDevice& device) {
    // An ignored second device leaving does not end the link that is up.
    if (active_.isValid() && device != active_) {
        logger(this, "{0} disconnected; the link to {1} stays", device.name, active_.name);
        return;
    }
    logger(this, "disconnected {0}", device.name);
    // Must come before clearActiveDevice(), which empties active_. The last argument is true when
    // the link ended without disable().
    if (active_.isValid()) RobotMemory::linkEnded(linkModel_, active_, !endedByUser_);
    endedByUser_ = false;
    clearActiveDevice();
    // Set before the events go out, so their listeners already find the link down.
    GlobalState::bleIsConnect = false;
    GlobalState::dispatcher.dispatchEventWith(EventNames::bleDisconnect);
    report(QStringLiteral("Bluetooth disconnected"), true);
}

void Controller::onCentralState(const QString& state) {
    logger(this, "central state {0}", state);
    if (state == QLatin1String("off")) GlobalState::bleIsConnect = false;
    GlobalState::dispatcher.dispatchEventWith(EventNames::centralState, state);
}

void Controller::disable() {
    if (!isSetup || !active_.isValid()) return;
    // A copy, because a disconnection reported during these calls resets active_ while the device
    // is still needed. For the same reason endedByUser_ is set before disconnecting.
    const BleDevice device = active_;
    endedByUser_ = true;
    central_->unsubscribe(device, service_.service, service_.notifyCharacteristic);
    central_->disconnectDevice(device);
}

void Controller::writeCharacteristic(const QString& str, Owner owner) { queueText(str, owner, false); }

// Goes ahead of ordinary waiting texts but never into the middle of one already begun.
void Controller::writeNext(const QString& str, Owner owner) { queueText(str, owner, true); }

void Controller::queueText(const QString& str, Owner owner, bool urgent) {
    // Emitted for every request, even without a link; textSent follows only for text that enters
    // the queue, and before any of it is written.
    Q_EMIT writeRequested(str);
    if (!isSetup || !active_.isValid() || str.isEmpty()) return;
    Q_EMIT textSent(str);
    FrameClock& clock = FrameClock::shared();
    // The clock may have been reset under a waiting chunk (tests do); start afresh then.
    if (chunkCall_ && !clock.isPending(chunkCall_)) {
        chunkCall_ = 0;
        chunks_.clear();
    }
    const qint64 now = clock.now();
    const std::size_t place = urgent ? urgentPlace() : chunks_.size();
    const QStringList pieces = splitIntoChunks(str, chunkLength);
    if (place == chunks_.size()) {
        // Chunk i is due 60 ms x i after the first one; a text given while others wait starts
        // 60 ms after their last chunk. Due times are kept, not gaps, so rounding to frames
        // never adds up.
        qint64 due = chunks_.empty() ? now : std::max(now, chunks_.back().due + chunkSpacingMs);
        // With now at 1000 and the last waiting chunk due at 1120, two pieces are due at 1180 and
        // 1240. If that last chunk was due at 900, the first piece is due at 1000.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            chunks_.push_back({splitIntoPackets(pieces[i], maxWriteBytes), due, now, owner, i == 0, urgent});
            due += chunkSpacingMs;
        }
    } else {
        // Read before inserting, as the new text may become the front; it then takes over the slot
        // of the chunk it displaces, and a pending call keeps its time.
        const qint64 frontDue = chunks_.front().due;
        auto at = chunks_.begin() + std::ptrdiff_t(place);
        // Inserting into a deque invalidates its iterators, so the position is taken from each
        // result. The due time of 0 is filled in by retime().
        for (qsizetype i = 0; i < pieces.size(); ++i, ++at)
            at = chunks_.insert(at, Chunk{splitIntoPackets(pieces[i], maxWriteBytes), 0, now, owner, i == 0, urgent});
        retime(frontDue);
    }
    // One pending call serves the whole queue; a second would write chunks at twice the pace.
    if (!chunkCall_ && canWrite_) scheduleNextChunk();
}

// Passes the rest of a text already begun and earlier urgent texts, which therefore keep their
// order. If A's first chunk is written and the queue is A2, A3, B1, B2, the place is 2; if A has
// not begun, it is 0.
std::size_t Controller::urgentPlace() const {
    std::size_t i = 0;
    while (i < chunks_.size() && (!chunks_[i].first || chunks_[i].urgent)) ++i;
    return i;
}

// Lays the queue out again from frontDue, one spacing apart, with no chunk due before it was
// given. Three chunks given at 900 with frontDue 1000 are due at 1000, 1060 and 1120.
void Controller::retime(qint64 frontDue) {
    bool front = true;
    qint64 due = frontDue;
    for (Chunk& c : chunks_) {
        due = front ? std::max(c.given, frontDue) : std::max(c.given, due + chunkSpacingMs);
        c.due = due;
        front = false;
    }
}

void Controller::dropQueued(Owner owner) {
    if (chunks_.empty()) return;
    const qint64 frontDue = chunks_.front().due;
    std::deque<Chunk> kept;
    // The rest of a text being written leads the queue without a first chunk: it stays.
    bool dropping = false;
    for (Chunk& c : chunks_) {
        // The first chunk decides for its whole text: dropping owner A from A2, B1, B2, A1, A2
        // keeps the leading A2, B1 and B2.
        if (c.first) dropping = c.owner == owner;
        if (!dropping) kept.push_back(std::move(c));
    }
    const std::size_t dropped = chunks_.size() - kept.size();
    // The moved-out chunks are hollow, so the whole queue is replaced. If nothing is kept, a
    // pending call finds the queue empty and returns.
    chunks_ = std::move(kept);
    if (!dropped) return;
    logger(this, "dropped {0} waiting chunks", qint64(dropped));
    // A chunk call still pending keeps its time: the next chunk goes in the slot of the first
    // one dropped, so the robot's pace holds.
    retime(frontDue);
}

void Controller::startWriting() {
    if (canWrite_) return;
    canWrite_ = true;
    if (chunks_.empty() || chunkCall_) return;
    // What waited is paced from now, as if it had been given now.
    const qint64 late = FrameClock::shared().now() - chunks_.front().due;
    if (late > 0)
        for (Chunk& c : chunks_) c.due += late;
    scheduleNextChunk();
}

void Controller::scheduleNextChunk() {
    // The queue must not be empty, since its front is read; every caller makes sure of that.
    FrameClock& clock = FrameClock::shared();
    // One that is already due goes in the next frame: never two chunks in one frame.
    const qint64 wait = std::max<qint64>(0, chunks_.front().due - clock.now());
    chunkCall_ = clock.callLater(wait / 1000.0, [this] { writeNextChunk(); }, this);
}

void Controller::writeNextChunk() {
    chunkCall_ = 0;
    if (chunks_.empty()) return;
    // Copied and removed before writing, because a signal raised by a write may clear or change
    // the queue.
    const QList<QByteArray> packets = chunks_.front().packets;
    chunks_.pop_front();
    // All packets of a chunk go out in the same frame; only chunks are spaced. If the link ends
    // between two packets, the rest are given up.
    for (const QByteArray& packet : packets) {
        if (!active_.isValid()) break;
        if (!central_->writeValue(active_, service_.service, service_.writeCharacteristic, packet))
            logger(this, "write refused: {0}", packet);
    }
    if (!chunks_.empty()) scheduleNextChunk();
}

void Controller::onValueChanged(const BleDevice&, const QByteArray& value) {
    // Appended rather than replaced, so a frame may be spread over several notifications.
    BleData.append(value);
    qsizetype dropped = 0;
    const QList<QByteArray> frames = ReplyFrames::take(BleData, &dropped);
    if (dropped) logger(this, "dropped {0} bytes outside a reply frame", qint64(dropped));
    // Listeners may write or clear the buffer; the frames are already taken out.
    for (const QByteArray& frame : frames) {
        const QString text = QString::fromUtf8(frame);
        // For each frame, frameReceived comes before replyReceived, and frames go out in the order
        // they were taken.
        Q_EMIT frameReceived(text);
        Q_EMIT replyReceived(text);
    }
}

void Controller::report(const QString& text, bool isWarning) {
    if (constructing_) constructionMessages_.append({text, isWarning});
    else Q_EMIT message(text, isWarning);
}
