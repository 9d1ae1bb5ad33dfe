#pragma once
// One finger on the stage. The app is single-touch: a touch goes to the node that was hit when
// it began, for all its phases, and bubbles up from there as a "touch" event.

#include <QMetaType>
#include <QPointF>
#include <QPointer>

class Node;
struct Event;

enum class TouchPhase { Began, Moved, Ended };

struct Touch {
    static inline const QString EVENT = QStringLiteral("touch");

    TouchPhase phase = TouchPhase::Began;
    QPointF global;          // stage units
    QPointF previousGlobal;  // where the last phase was
    QPointer<Node> target;

    // The touch an event carries, or nullptr for events of another kind.
    static const Touch* of(const Event& event);
};
Q_DECLARE_METATYPE(Touch)
