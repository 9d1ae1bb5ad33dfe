#pragma once
// The app's one BLE link to a robot. It asks for Bluetooth access, scans (automatically
// connecting to a known module held close, or listing what it sees), connects and subscribes,
// writes texts in 16-character chunks 60 ms apart and turns notification bytes back into reply
// frames. Every change of link state goes out on Globals::dispatcher: "centralState",
// "BLE_LIST_CHANGE", "hideConnecting", "blueTConnected", "BleDisconnect". Replies do not: they go
// as signals to whoever holds this link, the way requests come in.
//
// It drives a BleCentral backend (the radio or the virtual robots) and owns it. All delays run
// on the frame clock.

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <deque>

#include "link/ble/BleCentral.h"
#include "base/EventDispatcher.h"
#include "base/FrameClock.h"

class Controller : public QObject {
    Q_OBJECT
public:
    // The UUIDs of the serial service and its two characteristics for one module.
    struct ServiceDescription {
        QString service;
        QString writeCharacteristic;
        QString notifyCharacteristic;
        bool operator==(const ServiceDescription&) const = default;
    };

    static constexpr int chunkLength = 16;
    static constexpr qint64 chunkSpacingMs = 60;
    // The serial modules take at most 20 bytes a write; a chunk of more (16 characters of
    // Chinese are 48 bytes) goes as several writes in its frame.
    static constexpr int maxWriteBytes = 20;

    // Drives `central` and takes ownership of it.
    explicit Controller(BleCentral* central);
    ~Controller() override;

    BleCentral* central() const { return central_; }

    void checkAndRequestAuthorisation();
    // Installs the central-role listeners once; shows "BluetoothLE not supported" where BLE is missing.
    void setup();
    bool isSetup = false;
    // Releases the backend's service and clears isSetup.
    void dispose();
    QString getPhoneBleState() const;

    // true: connect by itself to a near, known module; false: announce devices for a list.
    bool autoConnect = false;
    void refreshScan();
    void stopRefreshScan();
    void scanForPeripherals();
    void stopScan();

    void connect_peripheral(const BleDevice& peripheral);
    // Connects the module the user asked for again, at whatever strength it is heard: the scan
    // runs until that module reports, and connects it then, without the near rule. Any other
    // module is left alone meanwhile. refreshScan and stopRefreshScan give up waiting.
    void reconnectTo(const BleDevice& device);
    // Stops waiting for that module; the scan goes on.
    void cancelReconnect() { awaited_ = reconnecting_ = BleDevice(); }
    // The module reconnectTo waits for; invalid when none.
    const BleDevice& awaitedDevice() const { return awaited_; }
    // Two seconds after an accepted attempt: with nothing connected, start over.
    void ConnectCheak(const BleDevice& peripheral);
    // Unsubscribes from the robot and disconnects it.
    void disable();
    // Who gave a text (the giver's address, say), so that it can take back those of its texts
    // still waiting (dropQueued); none is nobody in particular.
    using Owner = const void*;

    // Sends a text to the robot in chunks; dropped while there is no link. Texts given in the
    // same moment go out one after the other, each at its own 60 ms pace. From the connection
    // report until the characteristics are discovered the link cannot write yet: texts wait.
    void writeCharacteristic(const QString& str, Owner owner = nullptr);
    // The same, but ahead of every text still waiting: right after the text being written (a
    // text is never cut, or the robot would read garbage) and after the texts given this way
    // before it. What waits behind it keeps its order and its 60 ms pace.
    void writeNext(const QString& str, Owner owner = nullptr);
    // Drops the texts of `owner` that have not begun to go out; one being written finishes. The
    // texts of others move up into the time that was theirs.
    void dropQueued(Owner owner);

    // "QX27", "HC" or "Unrecord", from the advertised name.
    static QString cheakName(const QString& name);
    static ServiceDescription serviceFor(const QString& moduleType, bool ios);
    // Whether this build runs on iOS (short characteristic UUIDs there).
    static bool runsOnIos();
    // Distance estimated from a signal strength, in metres.
    static double distanceFor(int rssi);
    // Within 20 cm, the distance of automatic connection; false when the strength is unknown.
    static bool isNear(int rssi);

    const BleDevice& activeDevice() const { return active_; }
    const ServiceDescription& serviceDescription() const { return service_; }
    // Chunks waiting for their time (for tests).
    int pendingChunks() const { return int(chunks_.size()); }

    // Receive buffer of an unfinished reply frame; the coding screen empties it on Play.
    QByteArray BleData;
    // Devices already announced in list mode; the connection overlay empties it.
    QStringList bleList;

    // A message for the user, in English (the dialog translates it).
    struct Message {
        QString text;
        bool isWarning = false;
        bool operator==(const Message&) const = default;
    };
    // What the constructor had to tell (a refused permission): nobody could listen to `message`
    // yet, so it is kept for whoever connects. Taking it empties the list.
    QList<Message> takeConstructionMessages();

Q_SIGNALS:
    // Every text handed to writeCharacteristic or writeNext, before the link decides whether it
    // goes out.
    void writeRequested(const QString& text);
    // A text taken for the robot (the link is up), as it was given. Its owner may still drop it
    // before its first chunk goes out.
    void textSent(const QString& text);
    // The inner text of a complete reply frame (the braces taken off), for those who watch the
    // wire (the message log).
    void frameReceived(const QString& text);
    // The same text right after frameReceived: the reply, for the program that writes through
    // this link. Two signals keep the order of the two fixed, whoever connected first.
    void replyReceived(const QString& text);

private:
    void onDiscovered(const BleDevice& device, int rssi);
    void onConnected(const BleDevice& device);
    void onConnectionFailed(const BleDevice& device, const QString& error);
    void onDisconnected(const BleDevice& device);
    void onCentralState(const QString& state);
    void onValueChanged(const BleDevice& device, const QByteArray& value);
    void listenOnDevice();
    void stopListeningOnDevice();
    void clearActiveDevice();
    // The characteristics are known: chunks may go out.
    void startWriting();
    void scheduleNextChunk();
    void writeNextChunk();
    void showPermissionMessage();
    void report(const QString& text, bool isWarning);

    BleCentral* central_ = nullptr;
    ServiceDescription service_;
    BleDevice active_;
    BleDevice awaited_;
    BleDevice reconnecting_;  // the awaited module while its connection attempt runs
    // The model the link was made for, and whether the user asked for its end (disable).
    QString linkModel_;
    bool endedByUser_ = false;
    bool canWrite_ = false;
    QList<QMetaObject::Connection> centralLinks_;
    QList<QMetaObject::Connection> deviceLinks_;
    struct Chunk {
        QList<QByteArray> packets;
        qint64 due = 0;    // frame-clock time
        qint64 given = 0;  // when its text was given: it is never due before
        Owner owner = nullptr;
        bool first = false;   // the first chunk of its text
        bool urgent = false;  // of a text given by writeNext
    };
    // Tells of the text and, with a link, queues its chunks: at the end, or urgent ones at
    // urgentPlace().
    void queueText(const QString& str, Owner owner, bool urgent);
    // Where a text given by writeNext goes: after the rest of the text being written and after
    // the urgent texts waiting.
    std::size_t urgentPlace() const;
    // Due times after the queue changed: the front keeps `frontDue`, each chunk at least 60 ms
    // after the one before it and never before its text was given.
    void retime(qint64 frontDue);
    std::deque<Chunk> chunks_;
    FrameClock::Id chunkCall_ = 0;
    FrameClock::Id autoConnectCall_ = 0;  // the automatic connection waiting its second
    bool constructing_ = false;
    QList<Message> constructionMessages_;

Q_SIGNALS:
    // Something for the user (in English; the dialog translates it): a failed or lost connection,
    // Bluetooth off or missing, a refused permission. It goes out within the call that found it,
    // except in the constructor (see takeConstructionMessages).
    void message(const QString& text, bool isWarning);
};
