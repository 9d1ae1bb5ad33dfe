#pragma once
// The message log on the screen: the newest lines at the bottom, one line each, sent texts,
// replies and notes told apart by colour. Paused, it holds on to the lines it shows while the
// log goes on recording underneath; a finger drag scrolls back through what the log keeps (and
// pauses it). Painted in one pass, so a full screen of lines costs one paint.

#include <QStringList>

#include "display/stage/Node.h"

class MessageLog;

class LogView final : public Node {
    Q_OBJECT
public:
    static inline const QString PAUSE_CHANGE = QStringLiteral("pauseChange");

    LogView(MessageLog* log, qreal width, qreal height, Node* parent = nullptr);

    void setSize(qreal width, qreal height);
    bool paused() const { return anchor_ != 0; }
    // Pausing holds the lines shown now; going on shows the newest again. Sends PAUSE_CHANGE.
    void setPaused(bool on);

    // The lines shown now, top to bottom, as MessageLog::format writes them.
    QStringList shownLines() const;
    int visibleRows() const;
    qreal lineHeight() const;

    bool hitsLocal(QPointF local) const override { return boundingRect().contains(local); }
    QRectF boundingRect() const override { return {0, 0, w_, h_}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    // Index in the log's lines of the bottom line shown, or -1 for none.
    qsizetype bottomIndex() const;
    void onTouch(Event& e);
    void scrollBy(int rows);

    MessageLog* log_;
    qreal w_, h_;
    quint64 anchor_ = 0;  // the sequence number of the bottom line held; 0: the newest
    qreal dragRest_ = 0;  // finger travel not yet turned into whole rows
};
