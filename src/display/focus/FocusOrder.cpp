/*
 * Orders controls, or whole groups of them, by where they lie on the stage at the moment of the
 * call. Both methods sort by height, cut the result into rows and then sort each row from the
 * left; the sorts are stable, so ties keep the order they came in. byBlocks() treats a group as
 * the box around its controls and leaves the order inside it to byLayout().
 */
#include "display/focus/FocusOrder.h"

#include <algorithm>

void FocusOrder::byLayout(QList<FocusTarget>& targets) {
    struct Placed {
        FocusTarget target;
        QRectF box;
    };
    QList<Placed> placed;
    for (const FocusTarget& t : std::as_const(targets)) placed << Placed{t, t.stageRect()};
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.box.center().y() < b.box.center().y(); });
    QList<FocusTarget> out;
    for (qsizetype start = 0; start < placed.size();) {
        qsizetype end = start + 1;
        const QRectF first = placed[start].box;
        while (end < placed.size()) {
            const QRectF next = placed[end].box;
            // Each candidate is measured against the row's first control, not the one before it,
            // so a gently falling line cannot chain into one row. With heights 40 and 20 the
            // tolerance is 10: middles 9 apart share a row, 10 apart do not.
            const qreal tolerance = std::min(first.height(), next.height()) / 2;
            if (next.center().y() - first.center().y() >= tolerance) break;
            ++end;
        }
        std::stable_sort(placed.begin() + start, placed.begin() + end,
                         [](const Placed& a, const Placed& b) { return a.box.center().x() < b.box.center().x(); });
        for (qsizetype i = start; i < end; ++i) out << placed[i].target;
        start = end;
    }
    targets = out;
}

QList<FocusTarget> FocusOrder::byBlocks(QList<QList<FocusTarget>> blocks, const QList<int>& keepOrder) {
    struct Block {
        QList<FocusTarget> targets;
        QRectF box;
    };
    QList<Block> placed;
    for (int i = 0; i < blocks.size(); ++i) {
        QList<FocusTarget>& b = blocks[i];
        // Empty groups drop out, but i still counts them, so keepOrder goes by the indexes of the
        // list as passed in.
        if (b.isEmpty()) continue;
        if (!keepOrder.contains(i)) byLayout(b);
        QRectF box;
        for (const FocusTarget& t : std::as_const(b)) box = box.united(t.stageRect());
        placed << Block{b, box};
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Block& a, const Block& b) { return a.box.top() < b.box.top(); });
    QList<FocusTarget> out;
    for (qsizetype start = 0; start < placed.size();) {
        qsizetype end = start + 1;
        const QRectF first = placed[start].box;
        while (end < placed.size()) {
            const QRectF next = placed[end].box;
            // Negative when the blocks lie apart. Blocks from 0 to 100 and from 70 to 130 overlap
            // by 30, just half of the smaller height of 60, and share a row; one unit less would
            // start a new one.
            const qreal overlap = std::min(first.bottom(), next.bottom()) - std::max(first.top(), next.top());
            if (overlap < std::min(first.height(), next.height()) / 2) break;
            ++end;
        }
        std::stable_sort(placed.begin() + start, placed.begin() + end,
                         [](const Block& a, const Block& b) { return a.box.left() < b.box.left(); });
        for (qsizetype i = start; i < end; ++i) out << placed[i].targets;
        start = end;
    }
    return out;
}
