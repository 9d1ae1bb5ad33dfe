#include "TouchAreaMap.h"

#include <QSet>
#include <algorithm>
#include <cmath>

#include "display/Globals.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/BlockView.h"
#include "display/stage/Stage.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/stage/TouchRouter.h"
#include "display/ui/Button.h"

namespace {
// Beside a slot, within its block's row, a touch still reaches it this far (stage units).
constexpr qreal kSlotMargin = 4;

bool effectivelyVisible(const Node* node) {
    for (const Node* n = node; n; n = n->parentNode())
        if (!n->isVisible()) return false;
    return true;
}

bool inside(const Node* node, const Node* outer) { return outer && node && outer->containsNode(node); }

qreal distance(const QRectF& r, QPointF p) {
    const qreal dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const qreal dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}
}  // namespace

TouchAreaMap::TouchAreaMap(Stage* stage) : stage_(stage) {
    cols_ = int(std::floor(Globals::ScreenWidth / kGrid));
    rows_ = int(std::floor(Globals::ScreenHeight / kGrid));
    owners_.resize(cols_ * rows_);
    QSet<Node*> seen;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            Node* owner = ownerAt(samplePoint(c, r));
            owners_[index(c, r)] = owner;
            if (owner && !seen.contains(owner)) {
                seen.insert(owner);
                controls_ << owner;
            }
        }
}

Node* TouchAreaMap::ownerAt(QPointF global) const {
    for (Node* n = stage_->touches().hitTest(global); n; n = n->parentNode())
        if (n->hasEventListener(Touch::EVENT)) return n;
    return nullptr;
}

QString TouchAreaMap::describe(const Node* node) {
    QString text = QString::fromLatin1(node->metaObject()->className());
    if (!node->name().isEmpty()) text += " '" + node->name() + "'";
    if (const auto* b = qobject_cast<const Button*>(node); b && b->label()) text += " \"" + b->label()->text() + "\"";
    if (const auto* t = qobject_cast<const TextField*>(node)) text += " \"" + t->text() + "\"";
    for (const Node* p = node->parentNode(); p && !p->name().isEmpty(); p = p->parentNode()) {
        text += " in '" + p->name() + "'";
        break;
    }
    const QRectF r = artOf(node);
    return text + QStringLiteral(" at %1,%2 %3x%4").arg(r.x(), 0, 'f', 0).arg(r.y(), 0, 'f', 0).arg(r.width(), 0, 'f', 1).arg(r.height(), 0, 'f', 1);
}

QRectF TouchAreaMap::shownArea(const Node* node) {
    QRectF area(0, 0, Globals::ScreenWidth, Globals::ScreenHeight);
    for (const Node* p = node->parentNode(); p; p = p->parentNode())
        if (!p->clipRect().isEmpty()) area &= p->mapRectToScene(p->clipRect());
    return area;
}

QRectF TouchAreaMap::artOf(const Node* node) { return node->mapRectToScene(node->touchBox()) & shownArea(node); }

bool TouchAreaMap::isSurface(const QRectF& art) const {
    return art.width() > Globals::ScreenWidth / 3 && art.height() > Globals::ScreenHeight / 3;
}

namespace {
// Whether `owned` (cols x rows, row by row) holds a k x k block of true (summed-area table).
bool holdsSquare(const QVector<bool>& owned, int cols, int rows, int k) {
    QVector<int> sum((cols + 1) * (rows + 1), 0);
    const auto at = [&](int c, int r) -> int& { return sum[r * (cols + 1) + c]; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) at(c + 1, r + 1) = owned[r * cols + c] + at(c, r + 1) + at(c + 1, r) - at(c, r);
    for (int r = k; r <= rows; ++r)
        for (int c = k; c <= cols; ++c)
            if (at(c, r) - at(c - k, r) - at(c, r - k) + at(c - k, r - k) == k * k) return true;
    return false;
}
}  // namespace

// Whether the control owns a side x side square somewhere. The coarse map may miss a sample at
// a reach's very edge; a control it fails is looked at again around its area on a fine grid.
bool TouchAreaMap::hasSquare(const Node* node, int side) const {
    QVector<bool> owned(owners_.size());
    for (int i = 0; i < owners_.size(); ++i) owned[i] = owners_[i] == node;
    if (holdsSquare(owned, cols_, rows_, int(std::ceil(side / kGrid)))) return true;
    constexpr qreal fine = 0.5;
    const QRectF near = ownedBox(node).adjusted(-2 * kGrid, -2 * kGrid, 2 * kGrid, 2 * kGrid);
    const int cols = int(near.width() / fine), rows = int(near.height() / fine);
    QVector<bool> fineOwned(cols * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            fineOwned[r * cols + c] = ownerAt(near.topLeft() + QPointF((c + 0.37) * fine, (r + 0.37) * fine)) == node;
    // k samples a fine step apart span at least (k - 1) steps of the true area
    return holdsSquare(fineOwned, cols, rows, int(std::ceil(side / fine)));
}

// Whether the control owns every sample inside `area`; else where it does not, and who does.
QString TouchAreaMap::uncovered(const Node* node, const QRectF& area) const {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            const QPointF p = samplePoint(c, r);
            const Node* owner = owners_[index(c, r)];
            if (!area.contains(p) || owner == node) continue;
            // where two reaches meet, the control whose art is nearer may take the touch
            if (owner && !inside(owner, node) && distance(artOf(owner), p) <= distance(artOf(node), p)) continue;
            return QStringLiteral(" (%1,%2 goes to %3)").arg(p.x()).arg(p.y()).arg(owner ? describe(owner) : "nothing");
        }
    return {};
}

// The box of the samples the control owns.
QRectF TouchAreaMap::ownedBox(const Node* node) const {
    QRectF box;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (owners_[index(c, r)] == node) {
                const QRectF cell(samplePoint(c, r) - QPointF(kGrid / 2, kGrid / 2), QSizeF(kGrid, kGrid));
                box = box.isNull() ? cell : box.united(cell);
            }
    return box;
}

// To tell what cut a control's reach.
QString TouchAreaMap::ownedNear(const Node* node) const {
    const QRectF box = ownedBox(node);
    return QStringLiteral(" (it answers within %1,%2 %3x%4)").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

void TouchAreaMap::checkArt(const Node* node, QStringList& out) const {
    // A pixel in from the edge: sampling must not judge the rounding of a border.
    const QRectF art = artOf(node).adjusted(1, 1, -1, -1);
    QSet<const Node*> takers;
    bool uncovered = false;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) {
            if (!art.contains(samplePoint(c, r))) continue;
            const Node* owner = owners_[index(c, r)];
            if (owner == node || inside(owner, node)) continue;
            if (owner) takers.insert(owner);
            else uncovered = true;
        }
    // A control drawn on another one (a tab on a bar, a button on a card) may take its part.
    const QRectF whole = artOf(node).adjusted(-1, -1, 1, 1);
    for (const Node* taker : std::as_const(takers))
        if (!whole.contains(artOf(taker))) out << describe(node) + " is partly taken by " + describe(taker);
    if (uncovered) out << describe(node) + " has art that takes no touch (something lies over it)";
}

QStringList TouchAreaMap::faults() const {
    QStringList out;
    for (const Node* node : controls_) {
        if (!effectivelyVisible(node)) continue;
        const QRectF art = artOf(node);
        if (isSurface(art)) continue;
        // A block's box takes in the mouths of C blocks, where the canvas rightly takes touches.
        if (qobject_cast<const BlockView*>(node)) continue;
        checkArt(node, out);
        if (const auto* slot = qobject_cast<const BlockArgView*>(node)) {
            // The row of the block the slot sits in, and a margin on either side of the slot.
            const auto* block = qobject_cast<const BlockView*>(slot->parentNode());
            if (!block) continue;
            const QRectF row = block->mapRectToScene(QRectF(0, 0, block->blockWidth(), block->baseShape()->topHeight() / 2));
            QRectF want(art.left() - kSlotMargin, row.top(), art.width() + 2 * kSlotMargin, row.height());
            want = (want & shownArea(slot)).adjusted(1, 1, -1, -1);
            if (const QString where = uncovered(slot, want); !where.isEmpty())
                out << describe(node) + " does not answer across its block's row and beside it" + where;
            continue;
        }
        if (!hasSquare(node, int(Node::kFingerSize))) out << describe(node) + " answers to less than 44 x 44" + ownedNear(node);
    }
    return out;
}
