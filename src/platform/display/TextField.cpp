/*
 * Draws one text inside a box, in a font that can shrink until the text fits. Setters that affect
 * the fit drop the cached size through invalidate; the next paint asks fittedSize, which measures
 * again and keeps the answer.
 */
#include "platform/display/TextField.h"

#include <QFontMetricsF>
#include <QPainter>

#include "platform/FontRegistration.h"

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
    // A value not above 0 means not measured yet, so several setters in a row cost one
    // measurement.
    fitted_ = -1;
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
    // Colour does not alter the measured text, so the cached size stays.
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
    // Qt wants a pixel size above 0, so tiny sizes become 1.
    f.setPixelSize(std::max(1, qRound(size)));
    f.setBold(format_.bold);
    return f;
}

qreal TextField::fittedSize() const {
    if (fitted_ > 0) return fitted_;
    qreal size = format_.size;
    if (autoScale_ && !text_.isEmpty()) {
        const QRectF box(0, 0, w_, h_);
        // Steps down one at a time and stops trying at 6 or just below, even if the text is still
        // too big: from 8, it measures 8 and 7, then takes 6 unmeasured. Half a unit of overshoot
        // counts as fitting.
        while (size > 6) {
            const QRectF need = QFontMetricsF(fontOfSize(size)).boundingRect(box, flags(), text_);
            if (need.width() <= w_ + 0.5 && need.height() <= h_ + 0.5) break;
            size -= 1;
        }
    }
    fitted_ = size;
    return fitted_;
}

void TextField::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (text_.isEmpty()) return;
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(fontOfSize(fittedSize()));
    painter->setPen(format_.color);
    painter->drawText(boundingRect(), flags(), text_);
}
