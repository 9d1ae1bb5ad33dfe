#pragma once
// One simulated robot behind its serial-over-BLE module. It advertises under a module name,
// takes written chunks, puts whole messages back together, hands each to its model's parser
// (a subclass) and sends the model's replies as notifications of at most 20 bytes after a short
// delay. Every message it takes and every reply it sends is logged and kept for tests.
//
// Messages are found the way the robot's firmware would find them: command objects and bracket
// texts by their braces, anything else (single letters, DIY texts) as the run of chunks of one
// text: a chunk shorter than 16 characters, or a pause, ends it. The module takes at most 20
// bytes a write, so a chunk may come as several writes; the writes of one frame are one chunk.

#include <QObject>
#include <QStringList>
#include <optional>

#include "link/ble/BleCentral.h"
#include "base/FrameClock.h"
#include "link/robots/AutoPilot.h"
#include "link/robots/RobotState.h"

class VirtualCentral;

class VirtualRobot : public QObject {
    Q_OBJECT
public:
    static constexpr int maxNotification = 20;
    static constexpr int maxWrite = 20;
    static constexpr qint64 replyDelayMs = 30;
    static constexpr qint64 pauseMs = 100;
    static constexpr int nearRssi = -40;
    static constexpr int farRssi = -72;

    VirtualRobot(VirtualCentral* central, QString model, const QString& moduleName, const QString& identifier);
    ~VirtualRobot() override;

    const QString& model() const { return model_; }
    const BleDevice& device() const { return device_; }
    QString serviceUuid() const;
    QString writeCharacteristic() const;
    QString notifyCharacteristic() const;

    // Whole messages taken, oldest first, and the replies sent (frames with their braces).
    QStringList received() const { return received_; }
    QStringList replies() const { return replies_; }
    void clearLog();

    RobotState& state() { return state_; }
    const RobotState& state() const { return state_; }

    // The module's power: switched off it stops advertising and drops its link.
    void setPowered(bool on);
    bool powered() const { return powered_; }
    // Switches the virtual Bluetooth adapter that reaches this robot (the central's) off and on.
    void setAdapterOn(bool on);

    bool connected() const { return connected_; }
    bool subscribed() const { return subscribed_; }

    // The signal strength of one advertisement: near when this model is the one chosen in the app,
    // or the strength set for it.
    int advertisedRssi();
    // A fixed strength from now on, exactly (where the robot stands in the room).
    void setRssi(int rssi) { rssi_ = rssi; }

    // A written chunk arriving from the phone.
    void receiveChunk(const QByteArray& bytes);

protected:
    // One whole message; the model answers through reply().
    virtual void handleMessage(const QString& text) = 0;
    // Whether this model's messages are framed by braces (with JSON strings inside when `json`).
    virtual bool bracesFrameMessages() const { return false; }
    virtual bool jsonMessages() const { return false; }

    // Sends "{" body "}" after the reply delay plus `extraMs` (timed commands answer when done).
    void reply(const QString& body, qint64 extraMs = 0);
    // Logs what the robot understood, with its state.
    void understood(const QString& what);
    void notUnderstood(const QString& text);
    qint64 now() const { return FrameClock::shared().now(); }
    // Runs `fn` after `ms`, dropped if the robot goes first.
    void later(qint64 ms, std::function<void()> fn);

    RobotState state_;

private:
    AutoPilot autoPilot_;
    friend class VirtualCentral;
    void takeMessage(const QString& text);
    // Rolls on every frame exactly while the wheels turn or a mode drives the robot.
    void updateRolling();
    void flushLoose();
    void schedulePause();
    void checkChunkEnd();
    void sendNotifications(const QByteArray& frame, qint64 delayMs);

    VirtualCentral* central_;
    QString model_;
    BleDevice device_;
    bool powered_ = true;
    bool connected_ = false;
    bool subscribed_ = false;
    bool discovered_ = false;  // the phone knows the characteristics and can write
    quint64 rngState_;
    std::optional<int> rssi_;

    QByteArray frame_;   // an open braced message
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    QByteArray loose_;   // text outside braces
    FrameClock::Id pauseCall_ = 0;
    FrameClock::Id rollCall_ = 0;
    qint64 chunkAt_ = -1;  // frame-clock time of the chunk being taken
    int chunkCharacters_ = 0;
    FrameClock::Id chunkEndCall_ = 0;

    QStringList received_;
    QStringList replies_;
};
