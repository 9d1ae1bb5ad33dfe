#pragma once
// A text in a box of fixed size, in the app's face. With autoScale on, the font shrinks until
// the text fits the box; with wordWrap on, lines break at word ends (and at "\n" always).
// The text is shaped once per change and painted from its glyphs: a block canvas repaints
// hundreds of labels under a dragged stack.

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QStringList>
#include <utility>

#include "display/stage/Node.h"

struct TextFormat {
    QString font;  // empty: the app's face
    qreal size = 20;
    QColor color = Qt::black;
    bool bold = false;
    Qt::Alignment align = Qt::AlignCenter;
};

class TextField : public Node {
    Q_OBJECT
public:
    TextField(qreal width, qreal height, const QString& text = {}, TextFormat format = {}, Node* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& format);
    void setColor(QColor color);
    void setSize(qreal width, qreal height);
    void setAutoScale(bool on);
    void setWordWrap(bool on);
    // The font size in use after shrinking.
    qreal fittedSize() const;

    // The lines as they are shown, each without the spaces at its ends.
    QStringList shownLines() const;
    // The part of the box the shaped text covers (empty for no text).
    QRectF inkRect() const;

    bool hitsLocal(QPointF local) const override { return boundingRect().contains(local); }
    QRectF boundingRect() const override { return {0, 0, w_, h_}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void prepareToPaint() override { shaped(); }

private:
    int flags() const;
    QFont fontOfSize(qreal size) const;
    void invalidate();
    // The shaped lines, each with the offset it is drawn at, as QPainter::drawText places them.
    struct Shaped {
        bool valid = false;
        bool clip = false;
        bool centredVertically = false;
        qreal yoff = 0;
        QList<std::pair<qreal, QList<QGlyphRun>>> lines;  // each line's x offset and glyphs
        QStringList texts;
    };
    const Shaped& shaped() const;

    QString text_;
    TextFormat format_;
    qreal w_, h_;
    bool autoScale_ = true;
    bool wordWrap_ = true;
    mutable qreal fitted_ = -1;
    mutable Shaped shaped_;
};
