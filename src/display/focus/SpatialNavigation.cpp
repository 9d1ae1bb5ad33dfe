#include "display/focus/SpatialNavigation.h"

#include <cmath>
#include <limits>

int SpatialNavigation::next(const QRectF& from, const QList<QRectF>& boxes, QPointF direction) {
    const qreal len = std::hypot(direction.x(), direction.y());
    if (len <= 0) return -1;
    const QPointF d = direction / len;
    int best = -1;
    qreal bestScore = std::numeric_limits<qreal>::max();
    for (int i = 0; i < boxes.size(); ++i) {
        const QPointF delta = boxes[i].center() - from.center();
        const qreal ahead = delta.x() * d.x() + delta.y() * d.y();
        // A box must lie clearly ahead: beside or overlapping the current one is no step.
        if (ahead < 1) continue;
        const qreal aside = std::abs(delta.x() * d.y() - delta.y() * d.x());
        const qreal score = ahead + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}
