/*
 * Plays a robot that takes bracket texts and answers most of them with a bare value. handleMessage
 * has parse split a text and run carry it out on the shared robot state; run also hands back the
 * reply value and how long a sound or light lasts. From that duration and the time of the previous
 * reply, handleMessage works out when the answer is due. Timed sounds and lights carry a
 * generation number, so that an end timer left over from an older command does nothing.
 */
#include "link/robots/VirtualPimlo.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

// The pattern must match the whole text and needs at least one field; a field may be empty but may
// not contain brackets or braces. On false, name and fields are left untouched.
bool VirtualPimlo::parse(const QString& text, QString& name, QStringList& fields) {
    static const QRegularExpression whole(QStringLiteral("^\\{([A-Za-z]+)((?:\\[[^\\[\\]{}]*\\])+)\\}$"));
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch()) return false;
    name = m.captured(1);
    const QString f = m.captured(2);
    // Dropping the outermost brackets leaves "][" as the only separator: "[1][160][0]" becomes
    // "1][160][0", which splits into "1", "160" and "0".
    fields = f.mid(1, f.size() - 2).split(QStringLiteral("]["));
    return true;
}

// Turns a field in seconds into milliseconds, so "0.5" gives 500 and "45" is cut to 30000. Text
// that is no number counts as 0, and infinity or NaN is caught before the rounding, which has no
// integer for it.
qint64 VirtualPimlo::millis(const QString& seconds) {
    const double s = seconds.toDouble();
    return std::isfinite(s) ? std::clamp<qint64>(qint64(std::llround(s * 1000)), 0, maxTimedMs) : 0;
}

// A text that fails either in parse or in run is only logged: it gets no reply and leaves
// lastReplyDue_ as it was.
void VirtualPimlo::handleMessage(const QString& text) {
    QString name, value = QStringLiteral("ok");
    QStringList fields;
    qint64 extraMs = 0;
    if (!parse(text, name, fields) || !run(name, fields, value, extraMs)) {
        notUnderstood(text);
        return;
    }
    // The run-start and stop command is the one the robot does not answer.
    if (name == QLatin1String("CLEAR")) return;
    // Replies carry no serial, so one never overtakes the one before: a query sent during a
    // note is answered after the note's own reply.
    const qint64 due = std::max(now() + replyDelayMs + extraMs, lastReplyDue_);
    // With the 30 ms reply delay, a 2 s note taken at 1000 is due at 3030. A query at 1500 would
    // be due at 1530 but is moved to 3030 as well.
    lastReplyDue_ = due;
    // reply adds replyDelayMs itself, so it is taken off here. The rest cannot be negative,
    // because due is at least now() + replyDelayMs + extraMs.
    reply(value, due - now() - replyDelayMs);
}

// Codes other than 1 to 4 leave both speeds at 0, which stops the robot. Left and right turn on
// the spot, with the wheels running against each other.
void VirtualPimlo::turn(int code, int s, const QString& source) {
    static const char* names[] = {"stop", "forward", "backward", "left", "right"};
    int left = 0, right = 0;
    switch (code) {
    case 1: left = right = s; break;
    case 2: left = right = -s; break;
    case 3: left = -s, right = s; break;
    case 4: left = s, right = -s; break;
    default: break;
    }
    state_.setWheels(left, right, now());
    understood(QStringLiteral("%1 (%2)").arg(names[std::clamp(code, 0, 4)], source));
}

void VirtualPimlo::wheel(int which, int mode, int value) {
    // Mode 0 stops, 1 clockwise, 2 anticlockwise (value 300 means full speed), 3 sets a speed.
    const int speed = std::clamp(value, 0, 255);
    // Mode 2 alone runs backwards; 1 and 3 both give the positive speed. The clamp above makes the
    // value 300 come out as 255, or -255 in mode 2.
    const int v = mode == 0 ? 0 : mode == 2 ? -speed : speed;
    // Starting from the current speeds lets a command for wheel 1 (left) or 2 (right) leave the
    // other one running as it was; 0 sets both.
    int left = state_.leftSpeed(), right = state_.rightSpeed();
    if (which == 0 || which == 1) left = v;
    if (which == 0 || which == 2) right = v;
    state_.setWheels(left, right, now());
}

// Apart from CLEAR, a branch needs both the name and its exact number of fields, so a known name
// with a wrong count ends in the final else and is refused like an unknown one.
bool VirtualPimlo::run(const QString& name, const QStringList& f, QString& value, qint64& extraMs) {
    // A missing or non-numeric field reads as 0.
    auto num = [&](int i) { return i < f.size() ? f[i].toInt() : 0; };
    auto colour = [](const QString& hex) { return LampColor::fromHex(hex); };
    if (name == QLatin1String("TURNS") && f.size() == 3) {
        turn(num(0), num(1), num(2) == 1 ? QStringLiteral("tilt") : num(2) == 2 ? QStringLiteral("joystick") : QStringLiteral("release"));
    } else if (name == QLatin1String("TURN") && f.size() == 2) {
        turn(num(0), num(1), QStringLiteral("command"));
    } else if (name == QLatin1String("KEY") && f.size() == 1) {
        static const char* modes[] = {"idle", "tracking", "avoid", "follow", "explore"};
        state_.mode = QString::fromLatin1(modes[std::clamp(num(0), 0, 4)]);
        understood(QStringLiteral("mode ") + state_.mode);
    } else if ((name == QLatin1String("BEEPS") && f.size() == 2) || (name == QLatin1String("BEEP") && f.size() == 1)) {
        // BEEP silences the buzzer at once. BEEPS sets a pitch, and a duration of 0 starts no
        // timer, so the tone then holds until another command changes it.
        state_.buzzerHz = name == QLatin1String("BEEP") ? 0 : num(0);
        extraMs = name == QLatin1String("BEEP") ? 0 : millis(f[1]);
        // Counted up for BEEP too, so the end timer of an earlier note is disarmed. If a 2 s note
        // is replaced after 1 s, the first timer finds a newer generation and leaves the new pitch
        // alone.
        const quint64 generation = ++soundGeneration_;
        understood(QStringLiteral("buzzer %1 Hz for %2 ms").arg(state_.buzzerHz).arg(extraMs));
        if (extraMs > 0)
            later(extraMs, [this, generation] {
                if (generation == soundGeneration_) state_.buzzerHz = 0;
            });
    } else if (name == QLatin1String("CLEAR")) {
        state_.setWheels(0, 0, now());
        state_.buzzerHz = 0;
        state_.mode = QStringLiteral("idle");
        understood(QStringLiteral("clear"));
    } else if (name == QLatin1String("Tvalue") && f.size() == 1) {
        state_.threshold = num(0);
        understood(QStringLiteral("threshold %1").arg(state_.threshold));
    } else if (name == QLatin1String("MOVE") && f.size() == 3) {
        wheel(num(0), num(1), num(2));
        understood(QStringLiteral("wheel %1 mode %2 value %3").arg(num(0)).arg(num(1)).arg(num(2)));
    } else if (name == QLatin1String("MOVES") && f.size() == 4) {
        wheel(1, num(0), num(1));
        wheel(2, num(2), num(3));
        understood(QStringLiteral("both wheels"));
    } else if ((name == QLatin1String("RGB") && f.size() == 6) || (name == QLatin1String("RGBS") && f.size() == 4)) {
        LampColor left, right;
        if (name == QLatin1String("RGB")) {
            const LampColor c(num(0), num(1), num(2));
            // Field 3 picks the side: 1 changes only the left light, 2 only the right, and other
            // values change both. The side not picked keeps its colour.
            left = num(3) == 2 ? state_.leftLight : c;
            right = num(3) == 1 ? state_.rightLight : c;
            extraMs = millis(f[4]);
        } else {
            left = colour(f[0]);
            right = colour(f[2]);
            // Refused before the state is touched, so one bad colour leaves both lights as they
            // were.
            if (!left.isValid() || !right.isValid()) return false;
        }
        state_.leftLight = left;
        state_.rightLight = right;
        // Both sides share one generation, so a newer light command on either side cancels the
        // pending switch-off of an older one.
        const quint64 generation = ++lightGeneration_;
        understood(QStringLiteral("lights %1 / %2").arg(left.name(), right.name()));
        if (extraMs > 0)
            later(extraMs, [this, generation] {
                if (generation == lightGeneration_) state_.leftLight = state_.rightLight = LampColor();
            });
    } else if (name == QLatin1String("OA") && f.size() == 1) {
        // Brings the robot's position up to the present first; otherwise the sensor would answer
        // for where it stood at the last update.
        state_.advanceTo(now());
        value = state_.distanceAhead() < 20 ? QStringLiteral("true") : QStringLiteral("false");
        understood(QStringLiteral("obstacle query: ") + value);
    } else if (name == QLatin1String("LT") && f.size() == 2) {
        state_.advanceTo(now());
        value = state_.seesLine(num(0) == 0 ? -2 : 2) ? QStringLiteral("true") : QStringLiteral("false");
        understood(QStringLiteral("line sensor %1: %2").arg(num(0)).arg(value));
    } else {
        return false;
    }
    return true;
}
