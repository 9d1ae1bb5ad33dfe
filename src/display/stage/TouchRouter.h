#pragma once
// Turns pointer input on the stage (from the view, or from a test) into touch events on nodes.
// The hit test walks the node tree front to back and skips hidden nodes, nodes that do not take
// touches (with everything inside them) and points outside a clip.

#include <QPointer>
#include <functional>

#include "display/stage/Node.h"
#include "display/stage/Touch.h"

class TouchRouter {
public:
    explicit TouchRouter(Node* stageRoot) : root_(stageRoot) {}

    void press(QPointF global);
    void move(QPointF global);
    void release(QPointF global);
    bool isDown() const { return down_; }
    // Told at every touch that begins, before it is routed.
    void setPressHook(std::function<void()> hook) { pressHook_ = std::move(hook); }

    Node* hitTest(QPointF global) const;

private:
    Node* hitIn(Node* node, QPointF global) const;
    void send(TouchPhase phase, QPointF global);

    Node* root_;
    QPointer<Node> target_;
    QPointF last_;
    bool down_ = false;
    std::function<void()> pressHook_;
};
