#include "display/blocks/BlockCarry.h"

#include "display/blocks/BlockView.h"
#include "display/blocks/CodingGlobal.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/blocks/TouchManage.h"
#include "display/focus/SpatialNavigation.h"

namespace {
// Room between the lowest script and the free place, display units.
constexpr qreal kFreeGap = 24;
constexpr qreal kFreeLeft = 30;
}  // namespace

bool BlockCarry::carrying() const { return carried_ && TouchManage::getInstance().isDragging(); }

bool BlockCarry::pickUp(BlockView* block, bool fromPalette) {
    CodingHost* host = CodingGlobal::getInstance().app;
    TouchManage& drag = TouchManage::getInstance();
    if (!host || !block || !drag.keyPickUp(block)) return false;
    carried_ = drag.carryTarget();
    fromPalette_ = fromPalette;
    const QPointF start = carried_->pos();
    findPlaces(host);
    // A block from the canvas starts where it was; a new one at the first place.
    home_ = -1;
    if (!fromPalette) {
        places_ << start;
        home_ = int(places_.size()) - 1;
    }
    goTo(home_ >= 0 ? home_ : 0);
    return true;
}

void BlockCarry::findPlaces(CodingHost* host) {
    places_.clear();
    ScriptsPanel* panel = host->scriptsPanel();
    TouchManage& drag = TouchManage::getInstance();
    // The canvas's own targets that it takes this block to: at a target's point exactly, the
    // nearest target must be that one.
    for (const ScriptsPanel::DropTarget& t : panel->possibleTargets()) {
        drag.keyMoveTo(t.point);
        const auto nearest = panel->nearestTarget();
        if (nearest && nearest->point == t.point && nearest->kind == t.kind && !places_.contains(t.point))
            places_ << t.point;
    }
    // A free place under the scripts, inside the canvas's left edge.
    Node* layer = host->dragLayer();
    const QRectF view = panel->parentItem() ? panel->parentItem()->mapRectToScene(panel->bounds()) : panel->bounds();
    const QRectF inLayer = layer->mapRectFromScene(view);
    qreal bottom = inLayer.top();
    for (BlockView* top : panel->topViews()) {
        if (!top->isVisible() || top == carried_) continue;
        bottom = std::max(bottom, layer->mapRectFromScene(top->parentItem()->mapRectToScene(top->bounds())).bottom());
    }
    places_ << QPointF(inLayer.left() + kFreeLeft, std::min(bottom + kFreeGap, inLayer.bottom() - kFreeGap));
    free_ = int(places_.size()) - 1;
}

void BlockCarry::goTo(int index) {
    if (index < 0 || index >= places_.size()) return;
    at_ = index;
    TouchManage::getInstance().keyMoveTo(places_[index]);
}

bool BlockCarry::move(QPointF direction) {
    if (!carrying() || at_ < 0) return false;
    QList<QRectF> boxes;
    for (const QPointF& p : std::as_const(places_)) boxes << QRectF(p, QSizeF(1, 1));
    const QRectF from = boxes[at_];
    boxes[at_] = QRectF();  // not a step (null boxes are skipped)
    int next = SpatialNavigation::next(from, boxes, direction);
    if (next < 0) {
        // Places off in line with the arrow only: go on to the next in reading order.
        if (direction.x() > 0 || direction.y() > 0) next = at_ + 1 < places_.size() ? at_ + 1 : -1;
        else next = at_ > 0 ? at_ - 1 : -1;
    }
    if (next < 0) return false;
    goTo(next);
    return true;
}

void BlockCarry::drop() {
    if (!carrying()) return;
    // At the free place it starts a script of its own; elsewhere it snaps as a finger's would.
    TouchManage::getInstance().keyDrop(atFreePlace());
    carried_ = nullptr;
}

void BlockCarry::cancel() {
    if (!carrying()) return;
    if (fromPalette_) {
        TouchManage::getInstance().keyDiscard();
    } else {
        goTo(home_);
        TouchManage::getInstance().keyDrop(false);
    }
    carried_ = nullptr;
}
