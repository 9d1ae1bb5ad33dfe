#include "display/stage/TouchRouter.h"

Node* TouchRouter::hitIn(Node* node, QPointF global) const {
    if (!node->isVisible() || !node->touchable() || node->disposed()) return nullptr;
    const QPointF local = node->globalToLocal(global);
    if (!node->clipRect().isEmpty() && !node->clipRect().contains(local)) return nullptr;
    const auto& kids = node->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (Node* hit = hitIn(*it, global)) return hit;
    return node->hitsLocal(local) ? node : nullptr;
}

Node* TouchRouter::hitTest(QPointF global) const { return root_ ? hitIn(root_, global) : nullptr; }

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

void TouchRouter::press(QPointF global) {
    if (down_) release(last_);
    if (pressHook_) pressHook_();
    down_ = true;
    target_ = hitTest(global);
    last_ = global;
    send(TouchPhase::Began, global);
}

void TouchRouter::move(QPointF global) {
    if (!down_ || global == last_) return;
    send(TouchPhase::Moved, global);
}

void TouchRouter::release(QPointF global) {
    if (!down_) return;
    down_ = false;
    send(TouchPhase::Ended, global);
    target_ = nullptr;
}
