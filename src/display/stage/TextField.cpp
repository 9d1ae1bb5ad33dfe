#include "display/stage/TextField.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "display/stage/FontRegistration.h"

namespace {
QString& fontFamily() {
    static QString family = QStringLiteral("SYHT");
    return family;
}
}  // namespace

QString TextField::defaultFont() { return fontFamily(); }
void TextField::setDefaultFont(const QString& family) { fontFamily() = family; }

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
    FontRegistration::wait();  // the app's face may still be registering on its worker
    QFont f(format_.font.isEmpty() ? defaultFont() : format_.font);
    f.setPixelSize(std::max(1, qRound(size)));
    f.setBold(format_.bold);
    return f;
}

qreal TextField::fittedSize() const {
    if (fitted_ > 0) return fitted_;
    qreal size = format_.size;
    if (autoScale_ && !text_.isEmpty()) {
        const QRectF box(0, 0, w_, h_);
        while (size > 6) {
            const QRectF need = QFontMetricsF(fontOfSize(size)).boundingRect(box, flags(), text_);
            if (need.width() <= w_ + 0.5 && need.height() <= h_ + 0.5) break;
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
    QString text = text_;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    if (!wordWrap_) option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    const qreal lineWidth = wordWrap_ ? std::max<qreal>(0, w_) : qreal(0x01000000);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = 0, width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();  // unrounded, as drawText counts it
        width = std::max(width, line.naturalTextWidth());
        if (height >= h_) break;
    }
    layout.endLayout();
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
    }
    return shaped_;
}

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
