#pragma once
// Which box an arrow key leads to: of the boxes that lie ahead (their near edge past the middle
// of the current one), those in the same row or column (overlapping across the arrow) first,
// and among them the nearest; otherwise the nearest where the gap to the side counts twice as
// much as being far ahead. So a row of cards, a column of list rows or of blocks of any width
// and a grid of buttons all move as the eye expects. Null boxes are skipped.

#include <QList>
#include <QPointF>
#include <QRectF>

class SpatialNavigation {
public:
    // The index of the box `direction` leads to from `from`, or -1 when none lies that way.
    static int next(const QRectF& from, const QList<QRectF>& boxes, QPointF direction);
};
