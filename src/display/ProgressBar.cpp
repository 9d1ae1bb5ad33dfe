/*
 * Draws progress by changing only the horizontal scale of a bar built once at full inner width.
 */
#include "display/ProgressBar.h"

#include <algorithm>

#include "display/stage/Quad.h"

ProgressBar::ProgressBar(qreal width, qreal height, Node* parent) : Node(parent) {
    // At a height of 10 the inset is 2, which leaves a bar 6 high.
    const qreal inset = height * 0.2;
    background_ = new Quad(width, height, QColor(0, 0, 0, 128), this);
    background_->setCornerRadius(inset);  // a corner ellipse of 2 x inset
    bar_ = new Quad(width - 2 * inset, height - 2 * inset, QColor(0x4c, 0xc3, 0xff), this);
    bar_->setXY(inset, inset);
    bar_->setScaleX(0);
}

void ProgressBar::setRatio(qreal value) {
    ratio_ = std::clamp(value, 0.0, 1.0);
    bar_->setScaleX(ratio_);
}
