/*
 * Shows a window of rows onto the message log, which it reads afresh at each paint instead of
 * keeping a copy. What is shown hangs on one value, the anchor: 0 follows the newest line, another
 * value holds the line with that sequence number at the bottom. Pausing and dragging set the
 * anchor, bottomIndex turns it into an index, and both paint and shownLines count upwards from
 * there.
 */
#include "screens/world/LogView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "display/stage/AppFace.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/Globals.h"
#include "link/MessageLog.h"

namespace {
const QColor kTime(0x9a, 0xab, 0xc4);
const QColor kText(0x22, 0x33, 0x5c);
const QColor kSent(0x1f, 0x7f, 0xe8);
const QColor kReceived(0x23, 0xa0, 0x6b);
const QColor kStripe(0xf2, 0xf7, 0xfd);
}  // namespace

LogView::LogView(MessageLog* log, qreal width, qreal height, Node* parent)
    : Node(parent), log_(log), w_(width), h_(height) {
    // Qt does not call paint on an item that carries this flag, so it has to be off here.
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    connect(log_, &MessageLog::lineAdded, this, [this] {
        if (!paused() && isVisible()) update();
    });
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
}

void LogView::setSize(qreal width, qreal height) {
    // Must come before the new size is stored, because boundingRect is computed from it and the
    // scene still needs the old area.
    prepareGeometryChange();
    w_ = width;
    h_ = height;
    update();
}

qreal LogView::lineHeight() const { return 14 * Globals::scale; }

// At least one row, even when the height is less than a line.
int LogView::visibleRows() const { return std::max(1, int(h_ / lineHeight())); }

void LogView::setPaused(bool on) {
    if (on == paused()) return;
    // An anchor of 0 means not paused, so the lower limit of 1 lets the pause hold even when the
    // last sequence number is 0.
    anchor_ = on ? std::max<quint64>(log_->lastSeq(), 1) : 0;
    dragRest_ = 0;
    update();
    dispatchEventWith(PAUSE_CHANGE, false, on);
}

qsizetype LogView::bottomIndex() const {
    const auto& lines = log_->lines();
    if (lines.empty()) return -1;
    if (anchor_ == 0) return qsizetype(lines.size()) - 1;
    const quint64 first = lines.front().seq;
    // The held line has already left the log, so the oldest full screen is shown: with 10 rows,
    // index 9 at the bottom. Handling this first also keeps the unsigned subtraction below from
    // wrapping.
    if (anchor_ < first) return std::min<qsizetype>(qsizetype(lines.size()) - 1, visibleRows() - 1);
    // Relies on sequence numbers without gaps: with a first line of 101 and an anchor of 150, the
    // index is 49.
    return std::min<qsizetype>(qsizetype(anchor_ - first), qsizetype(lines.size()) - 1);
}

QStringList LogView::shownLines() const {
    QStringList out;
    const qsizetype bottom = bottomIndex();
    if (bottom < 0) return out;
    const auto& lines = log_->lines();
    for (qsizetype i = std::max<qsizetype>(0, bottom - visibleRows() + 1); i <= bottom; ++i)
        out << MessageLog::format(lines[size_t(i)]);
    return out;
}

void LogView::scrollBy(int rows) {
    const auto& lines = log_->lines();
    if (lines.empty() || rows == 0) return;
    const qsizetype bottom = bottomIndex();
    // Never scroll above a full first screen, nor below the newest line.
    const qsizetype lowest = std::min<qsizetype>(qsizetype(lines.size()) - 1, visibleRows() - 1);
    // Positive rows go towards older lines. With 50 lines and 10 rows the result stays within 9 to
    // 49; with fewer lines than rows both limits are the last index.
    const qsizetype to = std::clamp<qsizetype>(bottom - rows, lowest, qsizetype(lines.size()) - 1);
    const bool wasPaused = paused();
    // A scroll that ends on the newest line still sets an anchor, so the view stays paused until
    // setPaused(false).
    anchor_ = lines[size_t(to)].seq;
    update();
    if (!wasPaused) dispatchEventWith(PAUSE_CHANGE, false, true);
}

void LogView::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        dragRest_ = 0;
        return;
    }
    if (t->phase != TouchPhase::Moved) return;
    // A finger pulling down brings older lines into view.
    dragRest_ += mapFromScene(t->global).y() - mapFromScene(t->previousGlobal).y();
    // Truncation towards zero asks for a whole row in either direction. With a row of 14, a travel
    // of 30 scrolls 2 rows and leaves 2 for the next move, so slow drags are not lost.
    const int rows = int(dragRest_ / lineHeight());
    if (rows == 0) return;
    dragRest_ -= rows * lineHeight();
    scrollBy(rows);
}

void LogView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const qsizetype bottom = bottomIndex();
    if (bottom < 0) return;
    const auto& lines = log_->lines();
    const qreal lh = lineHeight();
    const QFont font = AppFace::font(10 * Globals::scale);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    // Measuring sample texts gives each row the same columns, whatever its own time and mark.
    const qreal timeWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00.000 "));
    const qreal markWidth = metrics.horizontalAdvance(QStringLiteral("< "));
    const qsizetype top = std::max<qsizetype>(0, bottom - visibleRows() + 1);
    // Lines sit at the bottom, newest last.
    qreal y = h_ - (bottom - top + 1) * lh;
    const qreal pad = 4 * Globals::scale;
    for (qsizetype i = top; i <= bottom; ++i, y += lh) {
        const MessageLog::Line& line = lines[size_t(i)];
        // The stripe goes by sequence number and not by row, so a line keeps its shade while it
        // scrolls.
        if (line.seq % 2 == 0) painter->fillRect(QRectF(0, y, w_, lh), kStripe);
        const QRectF row(pad, y, w_ - 2 * pad, lh);
        painter->setPen(kTime);
        painter->drawText(row, Qt::AlignLeft | Qt::AlignVCenter, MessageLog::timeText(line));
        const bool sent = line.kind == MessageLog::Kind::Sent, got = line.kind == MessageLog::Kind::Received;
        painter->setPen(sent ? kSent : got ? kReceived : kTime);
        painter->drawText(row.adjusted(timeWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, MessageLog::markOf(line.kind));
        const QRectF body = row.adjusted(timeWidth + markWidth, 0, 0, 0);
        painter->setPen(line.kind == MessageLog::Kind::Note ? kTime : kText);
        painter->drawText(body, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(line.text, Qt::ElideRight, body.width()));
    }
}
