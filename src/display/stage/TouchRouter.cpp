#include "display/stage/TouchRouter.h"

#include <algorithm>
#include <cmath>

namespace {
// How far the stage point lies from the node's touch box, in stage units.
qreal stageDistance(const Node* node, QPointF global) {
    const QRectF box = node->mapRectToScene(node->touchBox());
    const qreal dx = std::max({box.left() - global.x(), 0.0, global.x() - box.right()});
    const qreal dy = std::max({box.top() - global.y(), 0.0, global.y() - box.bottom()});
    return std::hypot(dx, dy);
}

// Whether the hit lies on the art of a control with a reach of its own other than one the
// candidate sits on (a slot's own block, say): such art keeps its touches.
bool keptBy(const Node* hit, const Node* candidate) {
    for (const Node* n = hit; n; n = n->parentNode())
        if (n->minTouchSize() > 0 && !n->containsNode(candidate)) return true;
    return false;
}
}  // namespace

Node* TouchRouter::hitIn(Node* node, QPointF global, Near& nearest) const {
    if (!node->isVisible() || !node->touchable() || node->disposed()) return nullptr;
    const QPointF local = node->globalToLocal(global);
    if (!node->clipRect().isEmpty() && !node->clipRect().contains(local)) return nullptr;
    const auto& kids = node->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Node* hit = hitIn(*it, global, nearest)) return hit;
    if (node->hitsLocal(local)) return node;
    if (node->minTouchSize() > 0 && node->touchReach().contains(local)) {
        const qreal d = stageDistance(node, global);
        if (!nearest.node || d < nearest.distance) nearest = {node, d};
    }
    return nullptr;
}

Node* TouchRouter::hitTest(QPointF global) const {
    if (!root_) return nullptr;
    Near nearest;
    Node* hit = hitIn(root_, global, nearest);
    // Art of a control keeps its touches; blank space, and surfaces such as a canvas or the
    // block a slot sits on, go to the nearest reach drawn in front of them.
    return nearest.node && !(hit && keptBy(hit, nearest.node)) ? nearest.node : hit;
}

void TouchRouter::send(TouchPhase phase, QPointF global) {
    if (!target_) return;
    Touch t;
    t.phase = phase;
    t.global = global;
    t.previousGlobal = last_;
    t.target = target_;
    last_ = global;
    Event e(Touch::EVENT, QVariant::fromValue(t), true);
    target_->dispatchEvent(e);
}

void TouchRouter::setHeld(bool held) {
    if (held_ == held) return;
    held_ = held;
    if (held_) return;
    const auto waiting = std::exchange(waiting_, {});
    for (const auto& [kind, at] : waiting) {
        if (kind == Kind::Press) press(at);
        else if (kind == Kind::Move) move(at);
        else release(at);
    }
}

void TouchRouter::press(QPointF global) {
    if (held_) {
        waiting_ << std::pair{Kind::Press, global};
        return;
    }
    if (down_) release(last_);
    if (pressHook_) pressHook_();
    down_ = true;
    target_ = hitTest(global);
    last_ = global;
    send(TouchPhase::Began, global);
}

void TouchRouter::move(QPointF global) {
    if (held_) {
        waiting_ << std::pair{Kind::Move, global};
        return;
    }
    if (!down_ || global == last_) return;
    send(TouchPhase::Moved, global);
}

void TouchRouter::release(QPointF global) {
    if (held_) {
        waiting_ << std::pair{Kind::Release, global};
        return;
    }
    if (!down_) return;
    down_ = false;
    send(TouchPhase::Ended, global);
    target_ = nullptr;
}
