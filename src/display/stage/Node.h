#pragma once
// The display object of the app: a QGraphicsObject with a name, an ordered list of child nodes,
// its own listeners, bubbling events and Starling-like geometry (x, y, scaleX, scaleY, pivot,
// alpha). Containers paint nothing themselves; leaves (Image, Quad, TextField, ...) paint.
//
// Events dispatched with `bubbles` rise through the parent nodes after the target's own
// listeners ran. A node that enters the stage tree gets "addedToStage" (itself and every
// descendant), one that leaves gets "removedFromStage".

#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <optional>

#include "base/EventDispatcher.h"
#include "base/FrameClock.h"

class QThreadPool;

class Node : public QGraphicsObject {
    Q_OBJECT
public:
    static inline const QString ADDED_TO_STAGE = QStringLiteral("addedToStage");
    static inline const QString REMOVED_FROM_STAGE = QStringLiteral("removedFromStage");
    // A dynamic property: art that takes no touch but that overlays must not cover (a gauge).
    static constexpr const char* KEEP_CLEAR = "keepClear";

    explicit Node(Node* parent = nullptr);
    ~Node() override;

    // --- tree ---
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    Node* parentNode() const { return parent_; }
    const QList<Node*>& children() const { return children_; }
    int numChildren() const { return int(children_.size()); }
    Node* getChildAt(int index) const;
    Node* getChildByName(const QString& name) const;  // direct children only
    int getChildIndex(const Node* child) const { return int(children_.indexOf(const_cast<Node*>(child))); }
    // Adds on top; a child that is already here moves to the top.
    Node* addChild(Node* child);
    Node* addChildAt(Node* child, int index);
    void removeChild(Node* child, bool dispose = false);
    void removeFromParent(bool dispose = false);
    bool containsNode(const Node* other) const;  // this node or one of its descendants
    bool onStage() const;

    // --- geometry (in the parent's units) ---
    void setX(qreal v) { setPos(v, y()); }
    void setY(qreal v) { setPos(x(), v); }
    void setXY(qreal vx, qreal vy) { setPos(vx, vy); }
    qreal scaleX() const { return scaleX_; }
    qreal scaleY() const { return scaleY_; }
    void setScaleX(qreal v);
    void setScaleY(qreal v);
    void setScaleXY(qreal v) { setScales(v, v); }
    void setScales(qreal sx, qreal sy);
    qreal pivotX() const { return pivotX_; }
    qreal pivotY() const { return pivotY_; }
    void setPivot(qreal px, qreal py);
    qreal alpha() const { return opacity(); }
    void setAlpha(qreal a) { setOpacity(a); }
    // The bounds of this node and its descendants, in the parent's units.
    QRectF bounds() const;
    qreal width() const { return bounds().width(); }
    qreal height() const { return bounds().height(); }
    // The point of stage space given in this node's units, and back.
    QPointF localToGlobal(QPointF p) const { return mapToScene(p); }
    QPointF globalToLocal(QPointF p) const { return mapFromScene(p); }

    // --- touches ---
    bool touchable() const { return touchable_; }
    void setTouchable(bool t) { touchable_ = t; }
    // Whether a touch at this node's local point hits it. Leaves hit inside their box; a
    // container hits only inside the hit area it was given, so it can catch touches on blank space.
    virtual bool hitsLocal(QPointF local) const;
    void setHitArea(const QRectF& area) { hitArea_ = area; }
    // A control whose art is smaller than a finger answers to touches around it too: its touch
    // box (local units) grown on the stage to at least `stageUnits` each way. Where such reaches
    // meet, the nearest control takes the touch; a touch on another control's art stays its own.
    static constexpr qreal kFingerSize = 44;  // stage units: the least a control answers to
    void setMinTouchSize(qreal stageUnits) { minTouch_ = stageUnits; }
    qreal minTouchSize() const { return minTouch_; }
    // The least a finger needs on this display (9 mm at its real density, in stage units): a
    // control with a least touch size answers to at least this much too.
    static void setDisplayFinger(qreal stageUnits) { displayFinger_ = stageUnits; }
    static qreal displayFinger() { return displayFinger_; }
    // The box the reach grows from: the hit area when there is one, else the bounds of the node.
    virtual QRectF touchBox() const;
    // Where a touch near the node still reaches it (local units); empty for none.
    virtual QRectF touchReach() const;
    // Children are drawn and touched only inside this rectangle (local units); empty: no clip.
    void setClipRect(const QRectF& rect);
    const QRectF& clipRect() const { return clip_; }

    // --- events ---
    EventDispatcher::ListenerId addEventListener(const QString& type, EventDispatcher::Listener fn);
    void removeEventListener(EventDispatcher::ListenerId id) { listeners_.removeEventListener(id); }
    void removeEventListeners(const QString& type = QString()) { listeners_.removeEventListeners(type); }
    bool hasEventListener(const QString& type) const { return listeners_.hasEventListener(type); }
    void dispatchEvent(Event& event);
    void dispatchEventWith(const QString& type, bool bubbles = false, const QVariant& data = {});

    // --- tweens on the frame clock; a new tween of a property replaces the running one ---
    enum class Property { X, Y, Scale, Alpha };
    FrameClock::Id tweenTo(Property property, qreal to, double seconds, QEasingCurve::Type easing,
                           FrameClock::Callback done = {});
    void killTweens();

    // Takes the node off its parent, drops its listeners and tweens, and deletes it once control
    // is back in the event loop (so a node may dispose of itself inside its own handler).
    virtual void dispose();
    bool disposed() const { return disposed_; }

    // Lets go of the decoded pictures the node holds to show them: a picture no node holds is
    // freed, and the node's next paint decodes it again. Nodes that show pictures override it.
    virtual void releasePictures() {}
    virtual bool holdsPictures() const { return false; }
    // Starts decoding on `pool` the pictures the node's next paint needs and does not hold.
    virtual void prefetchPictures(QThreadPool&) {}
    // Does ahead the part of the node's next paint that needs no painter (a text's shaping).
    virtual void prepareToPaint() {}
    // The same for the node and everything under it.
    void releaseTreePictures();

    // QGraphicsItem
    QRectF boundingRect() const override { return clip_; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

protected:
    // Marks a node as the top of the stage tree.
    void setStageRoot() { stageRoot_ = true; }

private:
    void restack();
    void updateTransform();
    void notifyStage(const QString& type);
    qreal propertyValue(Property p) const;
    void setPropertyValue(Property p, qreal v);

    QString name_;
    Node* parent_ = nullptr;
    QList<Node*> children_;
    qreal scaleX_ = 1, scaleY_ = 1, pivotX_ = 0, pivotY_ = 0;
    bool touchable_ = true;
    std::optional<QRectF> hitArea_;
    qreal minTouch_ = 0;
    static inline qreal displayFinger_ = 0;
    QRectF clip_;
    bool stageRoot_ = false;
    bool disposed_ = false;
    EventDispatcher listeners_;
    QMap<Property, FrameClock::Id> tweens_;
};
