#include "display/stage/TextField.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

#include "display/stage/AppFace.h"

TextField::TextField(qreal width, qreal height, const QString& text, TextFormat format, Node* parent)
    : Node(parent), text_(text), format_(std::move(format)), w_(width), h_(height) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
}

void TextField::invalidate() {
    fitted_ = -1;
    shaped_ = {};
    update();
}

void TextField::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    invalidate();
}

void TextField::setFormat(const TextFormat& format) {
    format_ = format;
    invalidate();
}

void TextField::setColor(QColor color) {
    format_.color = color;
    update();
}

void TextField::setSize(qreal width, qreal height) {
    prepareGeometryChange();
    w_ = width;
    h_ = height;
    invalidate();
}

void TextField::setAutoScale(bool on) {
    autoScale_ = on;
    invalidate();
}

void TextField::setWordWrap(bool on) {
    wordWrap_ = on;
    invalidate();
}

int TextField::flags() const { return int(format_.align) | (wordWrap_ ? Qt::TextWordWrap : 0); }

QFont TextField::fontOfSize(qreal size) const {
    if (format_.font.isEmpty()) return AppFace::font(size, format_.bold);
    QFont f(format_.font);
    f.setPixelSize(std::max(1, qRound(size)));
    f.setBold(format_.bold);
    return f;
}

namespace {
// The text as it is laid out: line ends as line separators, and a web address kept whole (no
// break after its hyphens, dots or slashes: a word joiner follows each).
QString layoutText(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Most texts hold no address; the expression is compiled only for the first that might.
    if (!text.contains(QLatin1String("http")) && !text.contains(QLatin1String("www."))) return out;
    static const QRegularExpression address(QStringLiteral("(https?://|www\\.)[^\\s]+"));
    const QChar joiner(0x2060);
    qsizetype shift = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (qsizetype i = m.capturedStart(); i < m.capturedEnd() - 1; ++i) {
            const QChar c = text.at(i);
            if (c == u'-' || c == u'.' || c == u'/') {
                out.insert(i + 1 + shift, joiner);
                ++shift;
            }
        }
    }
    return out;
}

int lineLength(const QTextLine& line, const QString& text) {
    int n = 0;
    for (int i = line.textStart(); i < line.textStart() + line.textLength(); ++i)
        if (!text.at(i).isSpace() && text.at(i) != QChar(0x2060)) ++n;
    return n;
}

// Lays `text` out in lines of `width` (none when `wrap` is off); returns the height used and
// the widest line. Lines break where the script's rules allow (Qt's text layout); a last line
// of one or two characters (a Japanese sentence's end, say) is avoided by narrowing the lines
// a little, as long as no line more is needed.
qreal layOut(QTextLayout& layout, const QFont& font, qreal width, bool wrap, qreal maxHeight, qreal* widest) {
    const qreal leading = QFontMetricsF(font).leading();
    const auto run = [&](qreal lineWidth) {
        qreal height = 0, w = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            height = std::ceil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();  // unrounded, as drawText counts it
            w = std::max(w, line.naturalTextWidth());
            if (height >= maxHeight) break;
        }
        layout.endLayout();
        if (widest) *widest = w;
        return height;
    };
    const qreal full = wrap ? std::max<qreal>(0, width) : qreal(0x01000000);
    qreal height = run(full);
    if (!wrap || layout.lineCount() < 2) return height;
    const int lines = layout.lineCount();
    const QString& text = layout.text();
    if (lineLength(layout.lineAt(lines - 1), text) >= 3 || text.size() < 8) return height;
    for (qreal k = 0.97; k > 0.79; k -= 0.03) {
        const qreal h = run(full * k);
        if (layout.lineCount() == lines && lineLength(layout.lineAt(lines - 1), text) >= 3) return h;
        if (layout.lineCount() > lines) break;
    }
    return run(full);
}
}  // namespace

qreal TextField::fittedSize() const {
    if (fitted_ > 0) return fitted_;
    qreal size = format_.size;
    if (autoScale_ && !text_.isEmpty()) {
        // Measured as it will be laid out, so the text shrinks only as far as it must.
        const QString text = layoutText(text_);
        while (size > 6) {
            const QFont font = fontOfSize(size);
            QTextLayout layout(text, font);
            QTextOption option;
            if (!wordWrap_) option.setFlags(QTextOption::IncludeTrailingSpaces);
            layout.setTextOption(option);
            qreal widest = 0;
            const qreal height = layOut(layout, font, w_, wordWrap_, qreal(0x01000000), &widest);
            if (widest <= w_ + 0.5 && height <= h_ + 0.5) break;
            size -= 1;
        }
    }
    fitted_ = size;
    return fitted_;
}

// Lays the text out as QPainter::drawText(rect, flags, text) does: lines at whole units, the
// block aligned in the box, each line aligned on its own, and clipped only where it overflows.
const TextField::Shaped& TextField::shaped() const {
    if (shaped_.valid) return shaped_;
    shaped_ = {};
    shaped_.valid = true;
    if (text_.isEmpty()) return shaped_;
    const QFont font = fontOfSize(fittedSize());
    QTextLayout layout(layoutText(text_), font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    if (!wordWrap_) option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    qreal width = 0;
    const qreal height = layOut(layout, font, w_, wordWrap_, h_, &width);
    const Qt::Alignment align = format_.align;
    const qreal yoff = (align & Qt::AlignBottom) ? h_ - height : (align & Qt::AlignVCenter) ? (h_ - height) / 2 : 0;
    const qreal xoff = (align & Qt::AlignRight) ? w_ - width : (align & Qt::AlignHCenter) ? (w_ - width) / 2 : 0;
    shaped_.clip = !boundingRect().contains(QRectF(xoff, yoff, width, height));
    shaped_.yoff = yoff;
    shaped_.centredVertically = !(align & Qt::AlignBottom) && (align & Qt::AlignVCenter);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        const qreal x = (align & Qt::AlignRight) ? w_ - advance : (align & Qt::AlignHCenter) ? (w_ - advance) / 2 : 0;
        shaped_.lines.push_back({x, line.glyphRuns()});
        shaped_.texts << layout.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
    }
    return shaped_;
}

QStringList TextField::shownLines() const { return shaped().texts; }

QRectF TextField::inkRect() const {
    const Shaped& s = shaped();
    QRectF ink;
    for (const auto& [x, runs] : s.lines)
        for (const QGlyphRun& run : runs) {
            const QRectF r = run.boundingRect().translated(x, s.yoff);
            ink = ink.isNull() ? r : ink.united(r);
        }
    return ink & boundingRect();
}

void TextField::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const Shaped& s = shaped();
    if (s.lines.isEmpty()) return;
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setPen(format_.color);
    if (s.clip) {
        painter->save();
        painter->setClipRect(boundingRect(), Qt::IntersectClip);
    }
    qreal yoff = s.yoff;
    if (s.centredVertically && painter->transform().type() <= QTransform::TxScale) {
        // a centred text sits on a whole device pixel, as drawText puts it
        const qreal scale = painter->transform().m22();
        if (scale != 0) yoff = -qRound(-yoff * scale) / scale;
    }
    for (const auto& [x, runs] : s.lines)
        for (const QGlyphRun& run : runs) painter->drawGlyphRun(QPointF(x, yoff), run);
    if (s.clip) painter->restore();
}
