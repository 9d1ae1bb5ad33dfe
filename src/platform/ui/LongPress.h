#pragma once
// Detects a long press on a node: a touch that stays down, without moving more than a little,
// for `seconds` sends "longPress" (bubbling) on the node. Timed on the frame clock.

#include <QObject>
#include <QPointer>

#include "platform/display/Node.h"

class LongPress : public QObject {
    Q_OBJECT
public:
    static inline const QString LONG_PRESS = QStringLiteral("longPress");
    static constexpr double kSeconds = 0.5;
    static constexpr qreal kMaxTravel = 10;

    explicit LongPress(Node* target, double seconds = kSeconds);
    ~LongPress() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);

private:
    void onTouch(Event& e);
    void cancel();

    QPointer<Node> target_;
    double seconds_;
    bool enabled_ = true;
    EventDispatcher::ListenerId listener_ = 0;
    FrameClock::Id pending_ = 0;
    QPointF start_;
};
