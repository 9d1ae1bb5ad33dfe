#pragma once
// The Quillet's light dialog: a colour picture whose colour under the finger, where a touch
// ends, is shown in a swatch and sent as the light command; and a minus and a plus button for
// the light. Its sends skip the connection test (the link drops them while nothing is
// connected).

#include "display/focus/FocusTarget.h"
#include "display/stage/Node.h"

class Button;
class Image;
class Quad;

class QuilletLightDialog final : public Node {
    Q_OBJECT
public:
    QuilletLightDialog();

    Image* picture() const { return picture_; }
    QColor swatchColour() const;
    Button* minusButton() const { return minusBtn_; }
    Button* plusButton() const { return plusBtn_; }

    // The picture's colour at a point of the stage; a point off the picture reads its nearest edge.
    QColor colourAt(QPointF global) const;
    // The keyboard's point on the colour picture: the arrows move it, Enter picks there.
    FocusTarget pickerTarget();
    QPointF pickerPoint() const;

private:
    void pick(QPointF global);
    static void write(const QString& text);

    Image* picture_ = nullptr;
    Quad* swatch_ = nullptr;
    Button* minusBtn_ = nullptr;
    Button* plusBtn_ = nullptr;
    Node* picker_ = nullptr;
};
