#include "display/focus/SpatialNavigation.h"

#include <cmath>
#include <limits>

namespace {
// Boxes that overlap across the arrow (the same row for Left and Right, the same column for Up
// and Down) always come before the others.
constexpr qreal kOtherLine = 1e6;
}  // namespace

int SpatialNavigation::next(const QRectF& from, const QList<QRectF>& boxes, QPointF direction) {
    const qreal len = std::hypot(direction.x(), direction.y());
    if (len <= 0) return -1;
    const QPointF d = direction / len;
    const bool vertical = std::abs(d.x()) < std::abs(d.y());
    const QPointF c = from.center();
    int best = -1;
    qreal bestScore = std::numeric_limits<qreal>::max();
    for (int i = 0; i < boxes.size(); ++i) {
        const QRectF& b = boxes[i];
        if (b.isNull()) continue;
        const QPointF delta = b.center() - c;
        const qreal ahead = delta.x() * d.x() + delta.y() * d.y();
        // A box must lie ahead: its near edge past the middle of the current one.
        const qreal nearEdge = vertical ? (d.y() > 0 ? b.top() - c.y() : c.y() - b.bottom())
                                        : (d.x() > 0 ? b.left() - c.x() : c.x() - b.right());
        if (ahead < 1 || nearEdge < 0) continue;
        // Off to the side is the gap between the boxes across the arrow, none where they overlap.
        const qreal lo = vertical ? std::max(from.left(), b.left()) : std::max(from.top(), b.top());
        const qreal hi = vertical ? std::min(from.right(), b.right()) : std::min(from.bottom(), b.bottom());
        const qreal aside = std::max<qreal>(0, lo - hi);
        const qreal score = (aside > 0 ? kOtherLine : 0) + ahead + 2 * aside;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}
