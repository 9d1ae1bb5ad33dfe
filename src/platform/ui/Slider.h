#pragma once
// A horizontal slider with a track and a thumb: its value runs from minimum to maximum in whole
// steps. Dragging the thumb or tapping the track moves it; every change of the value sends
// "change" (a drag across several steps sends one per step).

#include "platform/display/Node.h"

class Slider : public Node {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");

    explicit Slider(qreal trackWidth, Node* parent = nullptr);

    void setRange(double minimum, double maximum);
    void setStep(double step);
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    double step() const { return step_; }
    double value() const { return value_; }
    // Clamps and snaps to a step; sends "change" when the value changes.
    void setValue(double value);
    // The stage point where the thumb would sit for a value, for tests that drag it.
    QPointF thumbPositionFor(double value) const;

private:
    void onTouch(Event& e);
    void placeThumb();
    double valueAt(qreal localX) const;

    qreal trackWidth_;
    double min_ = 0, max_ = 10, step_ = 1, value_ = 0;
    Node* track_ = nullptr;
    Node* fill_ = nullptr;
    Node* thumb_ = nullptr;
};
