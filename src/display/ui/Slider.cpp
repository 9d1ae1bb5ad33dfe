#include "display/ui/Slider.h"

#include <cmath>

#include "display/stage/Image.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/Touch.h"
#include "display/ui/UiSkin.h"

namespace {
// The thumb art: a face of this radius centred at (kThumbCentreX, kThumbCentreY), on a lip.
constexpr qreal kThumbRadius = 14;
constexpr qreal kThumbCentreX = 18;
constexpr qreal kThumbCentreY = 16;
constexpr qreal kTrackHeight = 14;
// A touch this close to the thumb's centre takes hold of the thumb instead of jumping.
constexpr qreal kGrabRadius = 22;
// Touches this far around the slider still count.
constexpr qreal kTouchSlack = 12;
constexpr qreal kPressedScale = 1.12;
}  // namespace

Slider::Slider(qreal trackWidth, Node* parent) : Node(parent), trackWidth_(std::max<qreal>(2 * kThumbRadius, trackWidth)) {
    const qreal trackY = kThumbCentreY - kTrackHeight / 2;
    track_ = UiSkin::s9("KitSliderTrack", trackWidth_, kTrackHeight);
    track_->setXY(0, trackY);
    fill_ = UiSkin::s9("KitSliderFill", trackWidth_, kTrackHeight);
    fill_->setXY(0, trackY);
    thumb_ = UiSkin::image("KitSliderThumb");
    thumb_->setPivot(kThumbCentreX, kThumbCentreY);
    for (Node* n : {static_cast<Node*>(track_), static_cast<Node*>(fill_), static_cast<Node*>(thumb_)}) {
        n->setTouchable(false);
        addChild(n);
    }
    setHitArea(QRectF(-kTouchSlack, kThumbCentreY - kThumbRadius - kTouchSlack, trackWidth_ + 2 * kTouchSlack,
                      2 * (kThumbRadius + kTouchSlack)));
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
    placeThumb();
}

double Slider::snapped(double v) const {
    v = std::clamp(v, min_, max_);
    if (step_ <= 0) return v;
    const double steps = std::floor((max_ - min_) / step_ + 1e-9);
    const double k = std::clamp(std::round((v - min_) / step_), 0.0, steps);
    return min_ + k * step_;
}

void Slider::setRange(double minimum, double maximum) {
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    placeThumb();
    change(snapped(value_), false);
}

void Slider::setStep(double step) {
    step_ = step;
    change(snapped(value_), false);
}

void Slider::setValue(double value) { change(snapped(value), false); }

void Slider::change(double value, bool byUser) {
    if (value == value_) {
        placeThumb();
        return;
    }
    value_ = value;
    placeThumb();
    dispatchEventWith(CHANGE, false, byUser);
}

qreal Slider::thumbXFor(double value) const {
    const double span = max_ - min_;
    const double f = span > 0 ? (std::clamp(value, min_, max_) - min_) / span : 0;
    return kThumbRadius + f * (trackWidth_ - 2 * kThumbRadius);
}

double Slider::valueAt(qreal localX) const {
    const qreal usable = trackWidth_ - 2 * kThumbRadius;
    const double f = usable > 0 ? std::clamp((localX - kThumbRadius) / usable, 0.0, 1.0) : 0;
    return snapped(min_ + f * (max_ - min_));
}

QPointF Slider::thumbPositionFor(double value) const {
    return localToGlobal(QPointF(thumbXFor(snapped(value)), kThumbCentreY));
}

void Slider::placeThumb() {
    const qreal x = thumbXFor(value_);
    thumb_->setXY(x, kThumbCentreY);
    // The fill reaches under the thumb's middle; it never gets narrower than its rounded ends.
    fill_->setSize(std::max<qreal>(kTrackHeight, x + kThumbRadius / 2), kTrackHeight);
}

void Slider::moveByFinger(double target) {
    if (step_ <= 0) {
        change(target, true);
        return;
    }
    // One step at a time, so every value passed is reported.
    const auto index = [this](double v) { return std::lround((v - min_) / step_); };
    const long to = index(target);
    for (long i = index(value_); i != to && !disposed();) {
        i += to > i ? 1 : -1;
        change(snapped(min_ + i * step_), true);
    }
}

void Slider::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    const qreal x = globalToLocal(t->global).x();
    switch (t->phase) {
    case TouchPhase::Began: {
        dragging_ = true;
        const QPointF grip = globalToLocal(t->global) - QPointF(thumbXFor(value_), kThumbCentreY);
        if (std::hypot(grip.x(), grip.y()) <= kGrabRadius) {
            grabOffset_ = grip.x();
        } else {
            // A tap on the track is one jump, so one change: listeners that store or send on
            // every change would otherwise do it once per step skipped.
            grabOffset_ = 0;
            change(valueAt(x), true);
        }
        thumb_->setScaleXY(kPressedScale);
        break;
    }
    case TouchPhase::Moved:
        if (dragging_) moveByFinger(valueAt(x - grabOffset_));
        break;
    case TouchPhase::Ended:
        if (dragging_) moveByFinger(valueAt(x - grabOffset_));
        dragging_ = false;
        thumb_->setScaleXY(1);
        break;
    }
}
