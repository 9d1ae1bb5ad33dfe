/*
 * Runs a mock BlueZ daemon on a private system bus and records what the code under test asks of
 * it. The bus is started once and shared, while each start of a mock launches its own Python
 * process, which the helpers steer with blocking D-Bus calls. Settling alternates between handling
 * Qt's events and asking the daemon for its counters until no new calls arrive, and fetches new
 * journal entries and writes on the way. Stepping advances the frame clock one frame at a time and
 * settles after each. The record readers see only what has been fetched, so a test settles or
 * steps before it reads them.
 */
#include "MockBluez.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "base/FrameClock.h"
#include "tools/driver/AppDriver.h"

namespace {
const QString kService = QStringLiteral("org.bluez");
const QString kMockInterface = QStringLiteral("org.bluez.Mock");
const QString kAdapterPath = QStringLiteral("/org/bluez/hci0");
// Bounds for a child program to come up; reached only when something is broken.
constexpr int kStartBoundMs = 60000;
constexpr int kCallBoundMs = 30000;

QString sourceFile(const char* name) { return QStringLiteral(BRIVEL_SOURCE_DIR "/tests/bluez/") + QLatin1String(name); }

// Builds the object path BlueZ uses for a device: "20:00:00:00:00:21" becomes
// "/org/bluez/hci0/dev_20_00_00_00_00_21". The address is copied first because replace() edits in
// place.
QString devicePath(const QString& address) {
    return kAdapterPath + QStringLiteral("/dev_") + QString(address).replace(QLatin1Char(':'), QLatin1Char('_')).toUpper();
}

// The kernel ends the child with the test program, whatever ends the test program.
void dieWithParent(QProcess& process) {
    const pid_t parent = ::getpid();
    // This runs in the child between fork and exec, so it must keep to plain system calls. The
    // parent's pid is captured beforehand for the comparison below.
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl() took effect, no signal will come, but the child has a
        // new parent by then. _exit() leaves without running the exit handlers inherited from the
        // test program.
        if (::getppid() != parent) ::_exit(1);
    });
}

// The pids to kill at exit, for a test program that leaves through exit() past the teardowns.
pid_t busPid = 0;
pid_t daemonPid = 0;
// Zero means there is no child. The checks matter because kill() with pid 0 would signal the test
// program's whole process group. The stop methods reset a pid once its process has been waited
// for, so a reused number is not hit.
void killChildrenAtExit() {
    if (daemonPid > 0) ::kill(daemonPid, SIGKILL);
    if (busPid > 0) ::kill(busPid, SIGKILL);
}

// Handles every event there is, including those that handling posts (QtBluetooth queues its
// next step that way), but waits for none.
void pump() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Ends at the first round in which the dispatcher finds nothing to do. The bound keeps a
    // source that posts events endlessly from hanging the test.
    for (int i = 0; i < 1000; ++i) {
        QCoreApplication::sendPostedEvents();
        AppDriver::flushDeletes();
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
    }
    AppDriver::flushDeletes();
}

// The program's private system bus.
class SystemBus final {
public:
    // Once there is a process, later calls return at once, so the mocks of one test program share
    // the bus. The system bus must not be used before the first call, because Qt would then
    // already hold a connection to another address. The error pointer must not be null.
    bool start(QString* error) {
        if (process_) return true;
        dir_ = std::make_unique<QTemporaryDir>();
        process_ = std::make_unique<QProcess>();
        dieWithParent(*process_);
        process_->setProgram(QStringLiteral("dbus-daemon"));
        process_->setArguments({QStringLiteral("--config-file=") + sourceFile("system-bus.conf"),
                                QStringLiteral("--address=unix:dir=") + dir_->path(), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        process_->setProcessChannelMode(QProcess::SeparateChannels);
        process_->start();
        if (!process_->waitForStarted(kStartBoundMs)) {
            *error = QStringLiteral("dbus-daemon did not start: ") + process_->errorString();
            process_.reset();
            return false;
        }
        busPid = pid_t(process_->processId());
        // A static initialiser runs once, so the handler is registered a single time even if the
        // bus is stopped and started again.
        static const bool registered = std::atexit(killChildrenAtExit) == 0;
        Q_UNUSED(registered);
        // Waits for a whole line, since the address may arrive in pieces. The loop also ends when
        // the daemon exits or the time runs out, and the line read next is then checked for being
        // empty.
        while (!process_->canReadLine() && process_->waitForReadyRead(kStartBoundMs)) {
        }
        const QString address = QString::fromUtf8(process_->readLine()).trimmed();
        if (address.isEmpty()) {
            *error = QStringLiteral("dbus-daemon gave no address: ") + QString::fromUtf8(process_->readAllStandardError());
            stop();
            return false;
        }
        // Read once, by the first use of the system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        // QtBluetooth takes its D-Bus backend for bluetoothd 5.42 and later; the daemon here has
        // no version to ask.
        qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");
        if (!QDBusConnection::systemBus().isConnected()) {
            *error = QStringLiteral("no connection to the private bus at ") + address;
            return false;
        }
        return true;
    }

    void stop() {
        if (!process_) return;
        process_->kill();
        process_->waitForFinished(kStartBoundMs);
        busPid = 0;
        process_.reset();
        // Removed after the process has ended, since the bus keeps its socket in this directory.
        dir_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> process_;
};

SystemBus& systemBus() {
    static SystemBus* bus = new SystemBus;  // stopped by the environment below, never at static destruction
    return *bus;
}

// Global environments are torn down after all tests have run, so the bus outlives the single mocks
// that connect to it.
class SystemBusEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { systemBus().stop(); }
};
// Registered during static initialisation, before the tests run. GoogleTest owns the object and
// deletes it, so the pointer must not be deleted here.
[[maybe_unused]] const ::testing::Environment* const kBusEnvironment =
    ::testing::AddGlobalTestEnvironment(new SystemBusEnvironment);
}  // namespace

MockBluez::~MockBluez() { stop(); }

bool MockBluez::start(QString* error) {
    if (!systemBus().start(error)) return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    const QString before = bus.interface()->serviceOwner(kService).value();
    // The daemon is up when the name has an owner other than the one before the launch. If ":1.5"
    // held it then, ":1.5" still counts as not ready and ":1.9" as ready, so a predecessor not yet
    // gone from the bus is not mistaken for the new daemon.
    auto ready = [&] {
        const QString owner = bus.interface()->serviceOwner(kService).value();
        return !owner.isEmpty() && owner != before;
    };

    dir_ = std::make_unique<QTemporaryDir>();
    daemon_ = std::make_unique<QProcess>();
    dieWithParent(*daemon_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These would point the system interpreter at another installation's modules or run a startup
    // script.
    for (const char* name : {"PYTHONPATH", "PYTHONHOME", "PYTHONSTARTUP"}) env.remove(QLatin1String(name));
    daemon_->setProcessEnvironment(env);
    // The system interpreter: the one that has the D-Bus module.
    daemon_->setProgram(QStringLiteral("/usr/bin/python3"));
    daemon_->setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                           QStringLiteral("--template"), sourceFile("serial_module_template.py"), QStringLiteral("-l"),
                           dir_->filePath(QStringLiteral("daemon.log"))});
    daemon_->setProcessChannelMode(QProcess::MergedChannels);
    daemon_->setStandardOutputFile(dir_->filePath(QStringLiteral("daemon.out")));

    // Set up before the launch, so the change of owner cannot slip by unnoticed.
    QDBusServiceWatcher watcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceOwnerChanged, &loop,
                     [&](const QString&, const QString&, const QString& owner) {
                         if (!owner.isEmpty() && owner != before) loop.quit();
                     });
    // The loop also ends when the process fails or the bound is reached, so leaving it proves
    // nothing and the owner is asked for once more afterwards.
    QObject::connect(daemon_.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(daemon_.get(), &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kStartBoundMs, &loop, &QEventLoop::quit);
    daemon_->start();
    if (!ready()) loop.exec();
    if (!ready()) {
        *error = QStringLiteral("the mock BlueZ did not come up: ") + log();
        stop();
        return false;
    }
    daemonPid = pid_t(daemon_->processId());
    writes_.clear();
    journal_.clear();
    // These are positions in the daemon's own lists, and a new daemon begins with empty ones.
    journalSeen_ = writesSeen_ = 0;
    return true;
}

// The directory is kept, so log() can still tell what happened after the daemon is gone. The next
// start replaces it.
void MockBluez::stop() {
    if (!daemon_) return;
    daemon_->kill();
    daemon_->waitForFinished(kStartBoundMs);
    daemonPid = 0;
    daemon_.reset();
}

bool MockBluez::isRunning() const { return daemon_ && daemon_->state() == QProcess::Running; }

QString MockBluez::log() const {
    if (!dir_) return {};
    QString out;
    for (const char* name : {"daemon.out", "daemon.log"}) {
        QFile f(dir_->filePath(QLatin1String(name)));
        if (f.open(QIODevice::ReadOnly)) out += QString::fromUtf8(f.readAll());
    }
    return out;
}

// Blocks without running the event loop: signals that arrive meanwhile stay queued until the next
// pump. A failure comes back as an error message, which the caller has to check for.
QDBusMessage MockBluez::call(const QString& method, const QList<QVariant>& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kMockInterface, method);
    message.setArguments(args);
    return QDBusConnection::systemBus().call(message, QDBus::Block, kCallBoundMs);
}

namespace {
void expectReply(const QDBusMessage& reply, const char* what) {
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << what << ": " << reply.errorMessage().toStdString();
}
}  // namespace

void MockBluez::addModule(const QString& name, const QString& address, int rssi, const QString& kind) {
    // The strength is sent as a 16-bit integer, the D-Bus type BlueZ uses for RSSI. A plain int
    // would go out as a 32-bit one, and D-Bus does not convert between them.
    expectReply(call(QStringLiteral("AddModule"), {name, address, QVariant::fromValue(qint16(rssi)), kind}), "AddModule");
}

bool MockBluez::setRssi(const QString& address, int rssi) {
    const QDBusMessage reply = call(QStringLiteral("SetRssi"), {address, QVariant::fromValue(qint16(rssi))});
    expectReply(reply, "SetRssi");
    return reply.arguments().value(0).toBool();
}

void MockBluez::setConnectFails(const QString& address, bool fails) {
    expectReply(call(QStringLiteral("SetConnectFails"), {address, fails}), "SetConnectFails");
}

void MockBluez::setHoldReads(const QString& address, bool hold) {
    expectReply(call(QStringLiteral("SetHoldReads"), {address, hold}), "SetHoldReads");
}

int MockBluez::releaseReads(const QString& address) {
    const QDBusMessage reply = call(QStringLiteral("ReleaseReads"), {address});
    expectReply(reply, "ReleaseReads");
    return int(reply.arguments().value(0).toUInt());
}

void MockBluez::setAnswer(const QString& address, const QString& answer) {
    expectReply(call(QStringLiteral("SetAnswer"), {address, answer}), "SetAnswer");
}

// Reports failure only through the result, so the test must check it. The bytes travel as a byte
// array and not as a string, which lets a notification end in the middle of a UTF-8 character.
bool MockBluez::notify(const QString& address, const QByteArray& bytes) {
    return call(QStringLiteral("Notify"), {address, bytes}).type() == QDBusMessage::ReplyMessage;
}

void MockBluez::dropLink(const QString& address) { expectReply(call(QStringLiteral("DropLink"), {address}), "DropLink"); }

void MockBluez::setPowered(bool on) { expectReply(call(QStringLiteral("SetPowered"), {on}), "SetPowered"); }

// Goes through the standard property interface on the adapter's object instead of the mock's own
// interface. Set takes its value as a D-Bus variant, hence the wrapping of the bool.
void MockBluez::setDiscoverable(bool on) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kAdapterPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
    message.setArguments({QStringLiteral("org.bluez.Adapter1"), QStringLiteral("Discoverable"),
                          QVariant::fromValue(QDBusVariant(on))});
    expectReply(QDBusConnection::systemBus().call(message, QDBus::Block, kCallBoundMs), "Set Discoverable");
}

bool MockBluez::isNotifying(const QString& address) {
    const QDBusMessage reply = call(QStringLiteral("IsNotifying"), {address});
    // The type is tested first because an error reply can carry its text as an argument, and a
    // non-empty string converts to true.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

bool MockBluez::isConnected(const QString& address) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, devicePath(address),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message.setArguments({QStringLiteral("org.bluez.Device1"), QStringLiteral("Connected")});
    const QDBusMessage reply = QDBusConnection::systemBus().call(message, QDBus::Block, kCallBoundMs);
    // Get answers with a variant, which is unwrapped before the bool can be read. An error reply
    // counts as not connected.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// Fetches what the daemon has noted since the last time, by passing the counts already seen: with
// 2 seen and 5 in the journal, three texts arrive and the count becomes 5. All of them get the
// same time, so writes of one frame can be recognised by equal stamps.
void MockBluez::record() {
    // Called right after an Activity answer: what it counted is all there is to fetch.
    const qint64 now = FrameClock::shared().now();
    const QDBusMessage journal = call(QStringLiteral("Journal"), {quint32(journalSeen_)});
    if (journal.type() == QDBusMessage::ReplyMessage) {
        for (const QString& text : journal.arguments().value(0).toStringList()) journal_.append({now, text});
        journalSeen_ += int(journal.arguments().value(0).toStringList().size());
    }
    const QDBusMessage writes = call(QStringLiteral("Writes"), {quint32(writesSeen_)});
    // The count of writes stays as it was, so a later fetch asks for the same ones again.
    if (writes.type() != QDBusMessage::ReplyMessage) return;
    const QDBusArgument arg = writes.arguments().value(0).value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        Write w;
        w.at = now;
        arg.beginStructure();
        // The fields must be read in the order in which the daemon packs them, as the stream
        // carries no names.
        arg >> w.address >> w.characteristic >> w.bytes >> w.taken;
        arg.endStructure();
        writes_.append(w);
        ++writesSeen_;
    }
    arg.endArray();
}

// One answer holds three counters: calls received, journal entries and writes. The records are
// fetched only when one of the last two differs from what has been seen. On failure the caller's
// variable is left untouched.
bool MockBluez::activity(quint32* calls) {
    const QDBusMessage reply = call(QStringLiteral("Activity"));
    if (reply.type() != QDBusMessage::ReplyMessage) return false;
    *calls = reply.arguments().value(0).toUInt();
    if (int(reply.arguments().value(1).toUInt()) != journalSeen_ || int(reply.arguments().value(2).toUInt()) != writesSeen_)
        record();
    return true;
}

int MockBluez::callsReceived() {
    quint32 calls = 0;
    return activity(&calls) ? int(calls) : -1;
}

// Rest means that a full pump led to no new call. With 7 calls before and 8 after, the round made
// one, so another follows, and a second 8 ends it. This needs the mock's own queries to stay out
// of the count. Without a running daemon only Qt's events are handled.
void MockBluez::settle() {
    pump();
    quint32 before = 0;
    if (!isRunning() || !activity(&before)) {
        pump();
        return;
    }
    // Everything the daemon sent before its answer is queued now; handling it may make new calls.
    for (int round = 0; round < 1000; ++round) {
        pump();
        quint32 after = 0;
        if (!activity(&after) || after == before) return;
        before = after;
    }
    ADD_FAILURE() << "Qt and the mock BlueZ never came to rest";
}

void MockBluez::step(int frames, int ms) {
    for (int i = 0; i < frames; ++i) {
        FrameClock::shared().advance(ms);
        // Settled in each frame and not once at the end, so that calls are stamped with the frame
        // that caused them and answers arrive before the next one.
        settle();
    }
}

// Rounds down and adds one frame, so at least the time asked for passes: 0.5 s is 31 + 1 frames,
// or 512 ms, and 2 s is 126 frames, or 2016 ms.
void MockBluez::stepSeconds(double seconds) { step(int(seconds * 1000 / 16) + 1, 16); }

// Waits in real time and leaves the frame clock alone, so it suits conditions that depend on
// processes or Qt's own timers, not on frames. The condition is tested before the deadline, so it
// gets at least one check even with zero seconds.
bool MockBluez::waitFor(const std::function<bool()>& done, double seconds) {
    const QDeadlineTimer bound(qint64(seconds * 1000));
    settle();
    while (!done()) {
        if (bound.hasExpired()) return false;
        QTest::qWait(5);
        settle();
    }
    return true;
}

QStringList MockBluez::journalTexts() const {
    QStringList out;
    for (const Entry& e : journal_) out << e.text;
    return out;
}

// Joins the writes the module accepted, in order and whatever their characteristic. Refused ones
// are left out, so a test that cares about them has to look at the writes themselves.
QByteArray MockBluez::received(const QString& address) const {
    QByteArray out;
    for (const Write& w : writes_)
        if (w.taken && w.address == address) out += w.bytes;
    return out;
}

// The seen counts must stay, as the daemon keeps its own lists: setting them to zero would bring
// the forgotten entries back with the next fetch.
void MockBluez::forgetRecords() {
    writes_.clear();
    journal_.clear();
}
