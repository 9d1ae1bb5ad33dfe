#pragma once
// Detects a long press on a node: a touch on it (or anything inside it) that stays down,
// without moving more than kMaxTravel stage units, for `seconds` sends "longPress" (bubbling)
// on the node while the finger is still down; the data is the stage point where the touch
// began. A release or a longer move cancels it. Timed on the frame clock.
//
// `fired()` tells a screen whether the current touch (or, after it ended, the last one) became
// a long press, so a tap handler running at the release can ignore it.
//
// The detector is a child of its target and is deleted with it.

#include <QObject>
#include <QPointer>

#include "display/stage/Node.h"

class LongPress : public QObject {
    Q_OBJECT
public:
    static inline const QString LONG_PRESS = QStringLiteral("longPress");
    static constexpr double kSeconds = 0.5;
    static constexpr qreal kMaxTravel = 10;

    explicit LongPress(Node* target, double seconds = kSeconds);
    ~LongPress() override;

    Node* target() const { return target_; }
    void setEnabled(bool on);
    bool fired() const { return fired_; }

private:
    void onTouch(Event& e);
    void cancel();
    void fire();

    QPointer<Node> target_;
    double seconds_;
    bool enabled_ = true;
    bool fired_ = false;
    EventDispatcher::ListenerId listener_ = 0;
    FrameClock::Id pending_ = 0;
    QPointF start_;
};
