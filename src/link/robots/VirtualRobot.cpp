/*
 * Rebuilds whole messages from written bytes, hands them to the model's handleMessage, and sends
 * replies back in notifications. receiveChunk sorts bytes into an open braced frame or loose text;
 * a closing brace, a short chunk or a pause completes a message, and takeMessage records and
 * dispatches it. Replies wait on the frame clock and leave through the central in pieces.
 * Alongside this, a per-frame call moves the robot through its world, and is registered only while
 * the wheels turn or a mode drives it.
 */
#include "link/robots/VirtualRobot.h"

#include "link/ble/Controller.h"
#include "base/GlobalState.h"
#include "base/Logger.h"
#include "link/robots/VirtualCentral.h"

namespace {
// The same wobble in every run: FNV-1a over the identifier (qHash is seeded per process).
quint64 seedFor(const QString& identifier) {
    quint64 h = 1469598103934665603ULL;
    // Works on whole 16-bit code units and wraps on overflow, which is well defined for unsigned
    // numbers.
    for (QChar c : identifier) h = (h ^ c.unicode()) * 1099511628211ULL;
    return h | 1;
}
}  // namespace

VirtualRobot::VirtualRobot(VirtualCentral* central, QString model, const QString& moduleName, const QString& identifier)
    : QObject(central), central_(central), model_(std::move(model)), device_{identifier, moduleName},
      rngState_(seedFor(identifier)) {
    // While its wheels turn, or a mode of its own drives it, the robot rolls on through its
    // world every frame (so a view sees it move, and the mode steers); a still robot costs no
    // frames.
    state_.movingChanged = [this](bool) { updateRolling(); };
}

VirtualRobot::~VirtualRobot() {
    // Detached first, so that no change of state during teardown can call updateRolling and
    // register a new frame call for a robot that is going away.
    state_.movingChanged = nullptr;
    if (rollCall_) FrameClock::shared().cancel(rollCall_);
    if (pauseCall_) FrameClock::shared().cancel(pauseCall_);
    if (chunkEndCall_) FrameClock::shared().cancel(chunkEndCall_);
}

QString VirtualRobot::serviceUuid() const { return BleCentral::longUuid(QStringLiteral("ffe0")); }

QString VirtualRobot::writeCharacteristic() const {
    // A QX27 module is written on ffe2 and notifies on ffe1; the others use ffe1 for both.
    const bool qx = Controller::cheakName(device_.name) == QLatin1String("QX27");
    return BleCentral::longUuid(qx ? QStringLiteral("ffe2") : QStringLiteral("ffe1"));
}

QString VirtualRobot::notifyCharacteristic() const { return BleCentral::longUuid(QStringLiteral("ffe1")); }

void VirtualRobot::clearLog() {
    received_.clear();
    replies_.clear();
}

void VirtualRobot::setPowered(bool on) {
    if (powered_ == on) return;
    powered_ = on;
    logger(this, "{0} module switched {1}", model_, on ? "on" : "off");
    // Only switching off touches the link. Switching on again does not restore it, so the phone
    // has to connect anew.
    if (!on) central_->dropLink(this);
}

void VirtualRobot::setAdapterOn(bool on) { central_->setAdapterOn(on); }

int VirtualRobot::advertisedRssi() {
    // A small deterministic wobble, as real advertisements have.
    rngState_ = rngState_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Takes the upper bits, since the low bits of such a generator repeat in short cycles. The
    // result is -2 to 2, so the chosen model shows -42 to -38 and the others -74 to -70.
    const int wobble = int((rngState_ >> 33) % 5) - 2;
    if (rssi_) return *rssi_;
    return (GlobalState::currentDevive == model_ ? nearRssi : farRssi) + wobble;
}

// Parser state lives in members, so a message may be spread over several writes. Bytes are decoded
// only once a message is complete, which keeps a UTF-8 character whole when a write boundary cuts
// it.
void VirtualRobot::receiveChunk(const QByteArray& bytes) {
    for (char c : bytes) {
        if (!bracesFrameMessages()) {
            loose_.append(c);
            continue;
        }
        if (depth_ == 0 && c != '{') {
            loose_.append(c);
            continue;
        }
        // Loose text before a brace is a message of its own and goes out first, which keeps the
        // order of arrival.
        if (depth_ == 0) flushLoose();
        frame_.append(c);
        // Braces inside a JSON string do not count, so {"a":"}"} is one message. The escape flag
        // keeps \" from ending the string.
        if (inString_) {
            if (escaped_) escaped_ = false;
            else if (c == '\\') escaped_ = true;
            else if (c == '"') inString_ = false;
            continue;
        }
        if (c == '"' && jsonMessages()) inString_ = true;
        else if (c == '{') ++depth_;
        else if (c == '}' && --depth_ == 0) {
            const QByteArray whole = frame_;
            frame_.clear();
            takeMessage(QString::fromUtf8(whole));
        }
    }
    // The clock stands still within a frame, so writes with the same time add up to one chunk; a
    // new time starts the count again.
    if (now() != chunkAt_) {
        chunkAt_ = now();
        chunkCharacters_ = 0;
    }
    // Counts code points, so a character that takes two QChars counts once.
    chunkCharacters_ += int(QString::fromUtf8(bytes).toUcs4().size());
    // The rest of this chunk may still come in this frame; it is whole by the next.
    FrameClock& clock = FrameClock::shared();
    // One check per frame is enough, so a further write in the same frame reuses the pending one.
    if (!chunkEndCall_ || !clock.isPending(chunkEndCall_)) chunkEndCall_ = clock.callLater(0, [this] { checkChunkEnd(); }, this);
    schedulePause();
}

// A text of 20 characters comes as 16 and 4: the first chunk keeps it open and the second ends it.
// A text of exactly 16 has no short chunk to end it and waits for the pause.
void VirtualRobot::checkChunkEnd() {
    chunkEndCall_ = 0;
    // A chunk of fewer than 16 characters is the end of a text; a full one may go on.
    if (chunkCharacters_ < Controller::chunkLength) flushLoose();
}

// Restarted by each write, so the pause runs from the last bytes received. With nothing held back,
// no timer is left behind.
void VirtualRobot::schedulePause() {
    FrameClock& clock = FrameClock::shared();
    if (pauseCall_) clock.cancel(pauseCall_);
    pauseCall_ = 0;
    if (loose_.isEmpty() && frame_.isEmpty()) return;
    pauseCall_ = clock.callLater(pauseMs / 1000.0, [this] {
        pauseCall_ = 0;
        flushLoose();
        if (!frame_.isEmpty()) {
            const QByteArray torn = frame_;
            frame_.clear();
            // Without this reset the next message would be read as the inside of the torn one. The
            // torn text is still handed on, so it is recorded and the model can reject it.
            depth_ = 0;
            inString_ = escaped_ = false;
            takeMessage(QString::fromUtf8(torn));
        }
    }, this);
}

void VirtualRobot::flushLoose() {
    if (loose_.isEmpty()) return;
    const QByteArray text = loose_;
    loose_.clear();
    takeMessage(QString::fromUtf8(text));
}

// May be called at any time: rollCall_ is non-zero exactly while the frame call is registered, so
// repeated calls neither register it twice nor cancel it twice.
void VirtualRobot::updateRolling() {
    const bool wanted = state_.moving() || AutoPilot::drives(state_.mode);
    if (wanted && !rollCall_) {
        rollCall_ = FrameClock::shared().onFrame(
            [this] {
                // Position first, then steering, so the mode decides from where the robot is now.
                // The check after it ends the frame call once neither wheels nor mode need it.
                state_.advanceTo(now());
                autoPilot_.steer(state_, now());
                updateRolling();
            },
            this);
    } else if (!wanted && rollCall_) {
        FrameClock::shared().cancel(rollCall_);
        rollCall_ = 0;
    }
}

void VirtualRobot::takeMessage(const QString& text) {
    received_.append(text);
    logger(this, "{0} received {1}", model_, text);
    handleMessage(text);
    updateRolling();  // the message may have started a mode
}

void VirtualRobot::understood(const QString& what) {
    // Brings the state up to the present, so the logged description matches the moment of the
    // command.
    state_.advanceTo(now());
    logger(this, "{0}: {1}; {2}", model_, what, state_.describe());
}

void VirtualRobot::notUnderstood(const QString& text) { logger(this, "{0} does not understand {1}", model_, text); }

void VirtualRobot::later(qint64 ms, std::function<void()> fn) { FrameClock::shared().callLater(ms / 1000.0, std::move(fn), this); }

void VirtualRobot::reply(const QString& body, qint64 extraMs) {
    const QString frame = QLatin1Char('{') + body + QLatin1Char('}');
    // The reply is recorded when it is sent, not when it is asked for, so replies() stays
    // unchanged until the clock has run through the delay.
    later(replyDelayMs + extraMs, [this, frame] {
        replies_.append(frame);
        logger(this, "{0} replies {1}", model_, frame);
        sendNotifications(frame.toUtf8(), 0);
    });
}

// Sends the first 20 bytes and calls itself for the rest until nothing is left: 45 bytes go out as
// 20 at once, 20 after 15 ms and 5 after 30 ms. The cut is by bytes and can fall inside a UTF-8
// character, so a receiver must join the pieces before decoding.
void VirtualRobot::sendNotifications(const QByteArray& frame, qint64 delayMs) {
    if (frame.isEmpty()) return;
    const QByteArray head = frame.left(maxNotification);
    const QByteArray rest = frame.mid(maxNotification);
    auto send = [this, head, rest] {
        central_->notifyPhone(this, head);
        // Notifications follow each other at the module's connection interval.
        sendNotifications(rest, 15);
    };
    if (delayMs == 0) send();
    else later(delayMs, send);
}
