#pragma once
// The bar under the splash: a half-transparent rounded background with a solid bar inside,
// scaled horizontally from its left edge by `ratio`.

#include "display/stage/Node.h"

class Quad;

class ProgressBar : public Node {
    Q_OBJECT
public:
    ProgressBar(qreal width, qreal height, Node* parent = nullptr);

    qreal ratio() const { return ratio_; }
    void setRatio(qreal value);  // clamped to 0..1
    Quad* bar() const { return bar_; }

private:
    Quad* background_;
    Quad* bar_;
    qreal ratio_ = 0;
};
