#pragma once
// A BlueZ daemon for QtBluetooth's D-Bus backend to talk to, with no radio and no kernel
// Bluetooth: python3-dbusmock with serial_module_template.py, on a private system bus.
//
// The bus lives as long as the test program (QtDBus keeps its one system-bus connection for the
// whole process); each test starts a fresh daemon on it and kills it in its teardown. Both run as
// children that the kernel kills when the test program dies, however it dies, so nothing is left
// behind and test programs run side by side, each on its own bus.
//
// Ordering: the control calls go over the same connection QtBluetooth uses, so a call answers
// only after the daemon has handled everything QtBluetooth sent before it. settle() builds on that:
// it lets Qt and the daemon answer each other until a round brings no new call, and stamps what
// the daemon recorded with the frame-clock time it happened in. Nothing waits on wall-clock time
// but the bounded start-up and the bounded waits of waitFor().

#include <QByteArray>
#include <QDBusMessage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class MockBluez final {
public:
    // One write the daemon was given.
    struct Write {
        qint64 at = 0;  // frame-clock time of the frame it was written in
        QString address;
        QString characteristic;  // short form: "ffe1"
        QByteArray bytes;
        bool taken = false;  // false: refused (too long, or no link)
    };
    // One thing the central asked for: "StartDiscovery", "Connect AA:..", "StartNotify AA:.. ffe1".
    struct Entry {
        qint64 at = 0;
        QString text;
    };

    MockBluez() = default;
    ~MockBluez();
    MockBluez(const MockBluez&) = delete;
    MockBluez& operator=(const MockBluez&) = delete;

    // Starts the program's bus if need be (pointing DBUS_SYSTEM_BUS_ADDRESS at it and making
    // QtBluetooth use its D-Bus backend), then the daemon; waits until it owns org.bluez.
    bool start(QString* error);
    // Kills the daemon (the bus stays for the next test).
    void stop();
    bool isRunning() const;
    // The daemon's output and its log of every call, for a failing test.
    QString log() const;

    // Adds a module in range: kind "HC" (ffe1 both ways) or "QX27" (ffe2 written, ffe1 notified).
    // An RSSI of 0 lists it the way BlueZ lists a remembered device not heard now.
    void addModule(const QString& name, const QString& address, int rssi, const QString& kind = QStringLiteral("HC"));
    // The module advertises at this strength; false when the adapter is not discovering, so
    // nobody hears it.
    bool setRssi(const QString& address, int rssi);
    void setConnectFails(const QString& address, bool fails);
    // Reads of the module's characteristics wait for releaseReads, as over the air they take
    // a while; releaseReads answers those waiting and says how many there were.
    void setHoldReads(const QString& address, bool hold);
    int releaseReads(const QString& address);
    // What the robot answers to each whole text it is given.
    void setAnswer(const QString& address, const QString& answer);
    // Bytes from the robot, in notifications of at most 20 bytes; false when nobody listens.
    bool notify(const QString& address, const QByteArray& bytes);
    // The module goes out of range.
    void dropLink(const QString& address);
    void setPowered(bool on);
    // A host mode change that is no power change.
    void setDiscoverable(bool on);
    bool isNotifying(const QString& address);
    bool isConnected(const QString& address);

    // Lets Qt and the daemon answer each other until a round brings no new call, recording what
    // the daemon saw; the frame clock does not move.
    void settle();
    // Frames of `ms`, each settled.
    void step(int frames = 1, int ms = 16);
    void stepSeconds(double seconds);
    // Settles until `done` holds, at most `seconds` of wall-clock time (a bound only: the wait
    // ends as soon as it holds). The frame clock does not move.
    bool waitFor(const std::function<bool()>& done, double seconds = 30);

    // The calls the daemon has had from anyone so far.
    int callsReceived();

    const QList<Write>& writes() const { return writes_; }
    const QList<Entry>& journal() const { return journal_; }
    QStringList journalTexts() const;
    // The bytes the module took, in order, joined.
    QByteArray received(const QString& address) const;
    void forgetRecords();

private:
    QDBusMessage call(const QString& method, const QList<QVariant>& args = {});
    // The daemon's count of calls received; fetches what it recorded since the last look.
    bool activity(quint32* calls);
    void record();

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> daemon_;
    QList<Write> writes_;
    QList<Entry> journal_;
    int journalSeen_ = 0;
    int writesSeen_ = 0;
};
