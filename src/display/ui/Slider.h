#pragma once
// A horizontal slider with a track, a fill and a thumb: its value runs from minimum to maximum
// in whole steps. Dragging the thumb or tapping the track moves it. Every change of the value
// sends "change" with data true for a finger, false for code. A tap on the track jumps there
// with one "change". A dragging finger that carries the value across several steps at once
// sends one "change" per step, in order, so listeners see every value it passed.
//
// Built in design units (the thumb is 28 units across): scale the node by the layout scale.
// The node spans the track's width; the thumb stays inside it.

#include "display/stage/Node.h"

class Image;
class Scale9Image;

class Slider : public Node {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");

    explicit Slider(qreal trackWidth, Node* parent = nullptr);

    // A maximum below the minimum is raised to it; the value is clamped and snapped again.
    void setRange(double minimum, double maximum);
    void setStep(double step);  // 0 or less: any value
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    double step() const { return step_; }
    double value() const { return value_; }
    // Clamps and snaps to a step; sends "change" when the value changes.
    void setValue(double value);
    // The stage point where the thumb would sit for a value, for tests that drag it.
    QPointF thumbPositionFor(double value) const;
    bool isDragging() const { return dragging_; }

private:
    void onTouch(Event& e);
    void placeThumb();
    void moveByFinger(double target);
    void change(double value, bool byUser);
    double snapped(double value) const;
    double valueAt(qreal localX) const;
    qreal thumbXFor(double value) const;

    qreal trackWidth_;
    double min_ = 0, max_ = 10, step_ = 1, value_ = 0;
    Scale9Image* track_ = nullptr;
    Scale9Image* fill_ = nullptr;
    Image* thumb_ = nullptr;
    bool dragging_ = false;
    qreal grabOffset_ = 0;
};
