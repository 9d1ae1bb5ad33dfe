/*
 * Parses one JSON command, hands it to the subclass's command and passes on the reply; driveFor
 * gives subclasses timed moves that a newer drive overrides.
 */
#include "link/robots/CommandObjectRobot.h"

#include <QJsonDocument>
#include <algorithm>
#include <cmath>

void CommandObjectRobot::handleMessage(const QString& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value("N").isDouble()) {
        notUnderstood(text);
        return;
    }
    const QJsonObject o = doc.object();
    const Outcome out = command(o.value("N").toInt(), o);
    if (!out.known) notUnderstood(text);
    if (!o.contains("H")) return;
    // Serial 7 with the default outcome replies "7_ok"; an unknown command that carries a serial
    // is answered too.
    const QString serial = QString::number(qint64(o.value("H").toDouble()));
    reply(serial + QLatin1Char('_') + out.value, out.extraMs);
}

double CommandObjectRobot::data(const QJsonObject& o, int i) {
    const QJsonValue v = o.value(QStringLiteral("D%1").arg(i));
    if (v.isString()) return v.toString().toDouble();
    return v.toDouble();
}

int CommandObjectRobot::speedOf(double v) {
    // A string member such as "nan" reads as not-a-number, which clamp would let through to an
    // undefined int conversion.
    if (!std::isfinite(v)) return 0;
    return int(std::clamp(v, 0.0, 255.0));
}

void CommandObjectRobot::driveFor(int left, int right, qint64 ms, const QString& what) {
    state_.setWheels(left, right, now());
    // Untimed drives count up too: a move started as 4 finds 5 when its timer fires and leaves the
    // newer speeds alone.
    const quint64 generation = ++driveGeneration_;
    understood(ms > 0 ? QStringLiteral("%1 for %2 ms").arg(what).arg(ms) : what);
    if (ms <= 0) return;
    later(ms, [this, generation] {
        // A later drive command has taken over already.
        if (generation != driveGeneration_) return;
        state_.setWheels(0, 0, now());
        understood(QStringLiteral("timed move done"));
    });
}
