#include <gtest/gtest.h>

#include "display/focus/SpatialNavigation.h"

TEST(SpatialNavigationTest, ArrowsGoToTheNearestBoxThatWay) {
    // A left-aligned column of blocks of different widths, a box off to the right, a grid cell.
    const QList<QRectF> boxes{
        {0, 0, 100, 30},    // 0 the start
        {0, 40, 240, 30},   // 1 wider, right below
        {0, 80, 120, 30},   // 2 below that
        {300, 40, 60, 30},  // 3 to the right, a row lower
        {300, 0, 60, 30},   // 4 to the right, same row
    };
    const struct {
        int from;
        QPointF way;
        int to;
    } cases[] = {
        {0, {0, 1}, 1},   // the wider block below, not the narrower one further down
        {1, {0, 1}, 2},
        {2, {0, -1}, 1},
        {0, {1, 0}, 4},   // the same row before the row below
        {1, {1, 0}, 3},
        {0, {0, -1}, -1}, // nothing above
        {4, {-1, 0}, 0},
    };
    for (const auto& c : cases) {
        QList<QRectF> others = boxes;
        const QRectF from = others[c.from];
        others[c.from] = QRectF();  // the start is no step
        EXPECT_EQ(SpatialNavigation::next(from, others, c.way), c.to) << c.from << " " << c.way.x() << "," << c.way.y();
    }
}
