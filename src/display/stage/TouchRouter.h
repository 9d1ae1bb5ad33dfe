#pragma once
// Turns pointer input on the stage (from the view, or from a test) into touch events on nodes.
// The hit test walks the node tree front to back and skips hidden nodes, nodes that do not take
// touches (with everything inside them) and points outside a clip. A touch on a node's own box
// goes to the front-most such node; a touch on no control's art but inside the reach of controls
// drawn in front of what it hit (Node::touchReach) goes to the nearest of them.

#include <QList>
#include <QPointer>
#include <functional>
#include <utility>

#include "display/stage/Node.h"
#include "display/stage/Touch.h"

class TouchRouter {
public:
    explicit TouchRouter(Node* stageRoot) : root_(stageRoot) {}

    void press(QPointF global);
    void move(QPointF global);
    void release(QPointF global);
    bool isDown() const { return down_; }
    // While held (a scene slides in, say), touches wait; letting go plays them in order, so a
    // tap on a control that was still moving reaches it where it came to rest.
    void setHeld(bool held);
    bool held() const { return held_; }
    // Told at every touch that begins, before it is routed.
    void setPressHook(std::function<void()> hook) { pressHook_ = std::move(hook); }

    Node* hitTest(QPointF global) const;

private:
    struct Near {
        Node* node = nullptr;
        qreal distance = 0;
    };
    Node* hitIn(Node* node, QPointF global, Near& nearest) const;
    void send(TouchPhase phase, QPointF global);

    enum class Kind { Press, Move, Release };
    QList<std::pair<Kind, QPointF>> waiting_;
    bool held_ = false;
    Node* root_;
    QPointer<Node> target_;
    QPointF last_;
    bool down_ = false;
    std::function<void()> pressHook_;
};
