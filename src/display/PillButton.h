#pragma once
// A pill-shaped button of the house style that says what it does in words: a coloured face of
// any width on its lip, an optional icon at the left, and a label that shrinks to fit, so every
// language fits. Built in design units and drawn at the layout scale; its face is at least
// kMinHeight high, the touch size a finger needs.

#include "display/ui/Button.h"

class PillButton final : public Button {
    Q_OBJECT
public:
    enum class Colour { Green, Grey, Yellow };
    static constexpr qreal kMinHeight = 48;

    // `width` and `height` in design units.
    PillButton(Colour colour, qreal width, qreal height, const QString& text, const QString& iconSymbol = {},
               Node* parent = nullptr);

private:
    static Node* look(Colour colour, const char* state, qreal width, qreal height);
};
