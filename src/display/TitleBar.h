#pragma once
// The bar along the top of a scene: 50 design units high, the width of the scene, with either a
// centred title or the maker's logo in its middle.

#include "display/stage/Node.h"

class TextField;

class TitleBar : public Node {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 50;

    // `title` empty: the logo.
    TitleBar(qreal width, const QString& title = QString(), Node* parent = nullptr);

    TextField* titleField() const { return title_; }
    qreal barHeight() const;

private:
    TextField* title_ = nullptr;
};
