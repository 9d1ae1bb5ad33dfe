/*
 * Builds a coloured button from two stretchable images of the UI sheet, Up and Down, with an
 * optional icon left of the text. All parts are laid out unscaled, hence the _noScale getters, and
 * the finished button is scaled once at the end.
 */
#include "display/PillButton.h"

#include <algorithm>

#include "display/Globals.h"
#include "display/stage/Image.h"
#include "display/stage/Scale9Image.h"

namespace {
QString prefixOf(PillButton::Colour c) {
    switch (c) {
    case PillButton::Colour::Green: return QStringLiteral("PillGreen");
    case PillButton::Colour::Grey: return QStringLiteral("PillGrey");
    case PillButton::Colour::Yellow: return QStringLiteral("PillYellow");
    }
    return {};
}

constexpr qreal kLip = 6;  // the face stands on this much lip at the bottom
constexpr qreal kPad = 16;
}  // namespace

Node* PillButton::look(Colour colour, const char* state, qreal width, qreal height) {
    // Colour and state make up the symbol name, such as PillGreenUp.
    Scale9Image* s9 = Globals::getS9_noScale(QStringLiteral("UI"), prefixOf(colour) + QLatin1String(state));
    s9->setSize(width, std::max(height, kMinHeight));
    return s9;
}

PillButton::PillButton(Colour colour, qreal width, qreal height, const QString& text, const QString& iconSymbol,
                       Node* parent)
    : Button(look(colour, "Up", width, height), look(colour, "Down", width, height), nullptr, parent) {
    // Raised as in look(), so icon and label are placed for the height really drawn.
    height = std::max(height, kMinHeight);
    qreal left = kPad;
    if (!iconSymbol.isEmpty()) {
        Image* icon = Globals::getImage_noScale(QStringLiteral("UI"), iconSymbol);
        const QRectF b = icon->bounds();
        // Centred on the face above the lip: at height 60 an icon 24 high gets y = (60 - 6 - 24) /
        // 2 = 15.
        icon->setXY(kPad - 4, (height - kLip - b.height()) / 2);
        setIcon(icon);
        // An icon 24 wide starts at 12, so the text starts at 12 + 24 + 6 = 42.
        left = kPad - 4 + b.width() + 6;
    }
    TextFormat f;
    f.size = 20;
    f.bold = true;
    f.color = colour == Colour::Yellow ? QColor("#22335c") : QColor("#ffffff");
    auto* label = new TextField(std::max<qreal>(1, width - left - kPad), height - kLip, text, f);
    label->setWordWrap(false);
    label->setXY(left, 0);
    setLabel(label);
    setScaleXY(Globals::scale);
}
