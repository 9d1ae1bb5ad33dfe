#pragma once
// The message log of the link: every text written to the robot and every reply frame, each with
// the time of day, oldest first. It keeps the last `maxLines` lines (and cuts very long texts), so
// a long run stays small, and numbers every line so that a view can hold on to the lines it
// shows while older ones fall away. It can write what it keeps to a text file.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class Controller;

class MessageLog final : public QObject {
    Q_OBJECT
public:
    enum class Kind { Sent, Received, Note };
    struct Line {
        quint64 seq = 0;  // 1 for the first line ever added
        QTime time;
        Kind kind = Kind::Note;
        QString text;  // control characters escaped, cut to maxTextLength
    };

    static constexpr int maxLines = 3000;
    static constexpr int maxTextLength = 600;

    explicit MessageLog(QObject* parent = nullptr);

    // Logs what `link` sends (textSent) and the reply frames it takes (frameReceived, shown with
    // their braces again).
    void watch(Controller* link);

    void add(Kind kind, const QString& text);
    const std::deque<Line>& lines() const { return lines_; }
    // The number of the newest line; 0 before the first.
    quint64 lastSeq() const { return nextSeq_ - 1; }
    bool isEmpty() const { return lines_.empty(); }

    // The time of day lines are stamped with; tests fix it.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // One line as shown and exported: "12:04:07.045  > {"N":5}".
    static QString format(const Line& line);
    // Its parts: the time of day, and the mark of its kind (">" sent, "<" received, "-" a note).
    static QString timeText(const Line& line);
    static QString markOf(Kind kind);
    // The whole log, one formatted line each, a newline after each.
    QString text() const;

    // Writes the log as "brivel-log-<date>-<time>.txt" into `dir` (made if missing), named by
    // the clock. Returns the file's path, or an empty text when it could not be written.
    QString exportTo(const QString& dir) const;

Q_SIGNALS:
    void lineAdded();

private:
    static QString escaped(const QString& text);

    std::deque<Line> lines_;
    quint64 nextSeq_ = 1;
    std::function<QDateTime()> clock_;
};
