#pragma once
// Which box an arrow key leads to: of the boxes that lie ahead in the arrow's direction, the
// nearest, where being off to the side counts twice as much as being far ahead. So a row of
// cards, a column of list rows and a grid of buttons all move as the eye expects.

#include <QList>
#include <QPointF>
#include <QRectF>

class SpatialNavigation {
public:
    // The index of the box `direction` leads to from `from`, or -1 when none lies that way.
    static int next(const QRectF& from, const QList<QRectF>& boxes, QPointF direction);
};
