/*
 * Turns link traffic into a bounded list of numbered lines. Watched signals and direct callers
 * both go through add(), which stamps, escapes, stores and trims before announcing the line.
 * Export writes the same text that text() builds with format().
 */
#include "link/MessageLog.h"

#include <QDir>
#include <QSaveFile>

#include "link/ble/Controller.h"
#include "base/Logger.h"

MessageLog::MessageLog(QObject* parent) : QObject(parent), clock_([] { return QDateTime::currentDateTime(); }) {}

void MessageLog::watch(Controller* link) {
    if (!link) return;
    // Passing this as the context ends the connection when the log is destroyed.
    connect(link, &Controller::textSent, this, [this](const QString& t) { add(Kind::Sent, t); });
    connect(link, &Controller::frameReceived, this,
            [this](const QString& t) { add(Kind::Received, QLatin1Char('{') + t + QLatin1Char('}')); });
}

QString MessageLog::escaped(const QString& text) {
    QString out;
    // Eight spare places cover the worst overshoot: at 599 characters an escape such as \x1b adds
    // 4, then the ellipsis 1, making 604.
    out.reserve(std::min<qsizetype>(text.size(), maxTextLength) + 8);
    for (const QChar c : text) {
        // The limit applies to the escaped output, and a text that ends exactly at it gets no
        // ellipsis.
        if (out.size() >= maxTextLength) {
            out += QChar(0x2026);
            break;
        }
        // One entry stays one line, in the view and in the file.
        if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else if (c == u'\t') out += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else out += c;
    }
    return out;
}

void MessageLog::add(Kind kind, const QString& text) {
    // Numbers are not reused when old lines fall away: after 3001 lines the oldest kept is number
    // 2.
    lines_.push_back({nextSeq_++, clock_().time(), kind, escaped(text)});
    while (lines_.size() > size_t(maxLines)) lines_.pop_front();
    Q_EMIT lineAdded();
}

QString MessageLog::timeText(const Line& line) { return line.time.toString(QStringLiteral("HH:mm:ss.zzz")); }

QString MessageLog::markOf(Kind kind) {
    return kind == Kind::Sent ? QStringLiteral(">") : kind == Kind::Received ? QStringLiteral("<") : QStringLiteral("-");
}

QString MessageLog::format(const Line& line) {
    return timeText(line) + QStringLiteral("  ") + markOf(line.kind) + QLatin1Char(' ') + line.text;
}

QString MessageLog::text() const {
    QString out;
    for (const Line& l : lines_) out += format(l) + QLatin1Char('\n');
    return out;
}

QString MessageLog::exportTo(const QString& dir) const {
    if (dir.isEmpty() || !QDir().mkpath(dir)) {
        logger(this, "no folder to save the log in: {0}", dir);
        return {};
    }
    // The name is exact to the second, so a second export within it replaces the first.
    const QString name = clock_().toString(QStringLiteral("'brivel-log-'yyyyMMdd-HHmmss'.txt'"));
    const QString path = QDir(dir).filePath(name);
    QSaveFile file(path);
    // QSaveFile puts the file in place only on commit, so a failure leaves no half-written log. An
    // empty log writes 0 bytes, which is not an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text().toUtf8()) < 0 || !file.commit()) {
        logger(this, "the log could not be written to {0}: {1}", path, file.errorString());
        return {};
    }
    logger(this, "log of {0} lines saved to {1}", qint64(lines_.size()), path);
    return path;
}
