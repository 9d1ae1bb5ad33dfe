/*
 * Keeps an ordered tree of nodes beside Qt's own item tree and turns changes to it into stacking
 * order, stage events and transforms. children_ and parent_ are this class's record, so adding and
 * removing update both trees and restack before any stage event goes out, and listeners see the
 * finished tree. Events climb along parent_, and tweens run on the shared frame clock with one id
 * kept for each property.
 */
#include "display/stage/Node.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsScene>
#include <QTransform>

Node::Node(Node* parent) : QGraphicsObject(nullptr) {
    setFlag(QGraphicsItem::ItemHasNoContents, true);
    if (parent) parent->addChild(this);
}

Node::~Node() {
    // The tween callbacks hold a bare pointer to this node, so they must be cancelled before it
    // goes.
    killTweens();
    // Children are QGraphicsItem children and are deleted with us; keep our own lists coherent.
    for (Node* c : children_) c->parent_ = nullptr;
    // A node may be deleted without dispose(); the parent's list must then lose it too, or it
    // would keep a dangling pointer.
    if (parent_) parent_->children_.removeAll(this);
}

Node* Node::getChildAt(int index) const {
    return index >= 0 && index < children_.size() ? children_[index] : nullptr;
}

Node* Node::getChildByName(const QString& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::addChild(Node* child) { return addChildAt(child, int(children_.size())); }

Node* Node::addChildAt(Node* child, int index) {
    if (!child || child == this) return child;
    // Stage membership is read before and after the move, so a node moved within the stage tree
    // gets no stage event and one that crosses its edge gets one.
    const bool wasOnStage = child->onStage();
    if (child->parent_ == this) {
        children_.removeAll(child);
    } else if (child->parent_) {
        child->parent_->children_.removeAll(child);
        child->parent_->restack();
    }
    // Clamped after the child was taken out, so the index refers to the list without it: with
    // three children, moving the first to index 3 clamps to 2, the end.
    index = std::clamp(index, 0, int(children_.size()));
    children_.insert(index, child);
    child->parent_ = this;
    if (child->parentItem() != this) child->setParentItem(this);
    restack();
    const bool nowOnStage = child->onStage();
    if (wasOnStage && !nowOnStage) child->notifyStage(REMOVED_FROM_STAGE);
    if (!wasOnStage && nowOnStage) child->notifyStage(ADDED_TO_STAGE);
    return child;
}

void Node::removeChild(Node* child, bool dispose) {
    if (!child || child->parent_ != this) return;
    const bool wasOnStage = child->onStage();
    children_.removeAll(child);
    child->parent_ = nullptr;
    child->setParentItem(nullptr);
    // Clearing the parent item leaves the child in the scene as a top-level item, so it has to be
    // taken out separately.
    if (child->scene()) child->scene()->removeItem(child);
    restack();
    if (wasOnStage) child->notifyStage(REMOVED_FROM_STAGE);
    // Comes after the stage event because dispose() drops the listeners that should hear it.
    // Without dispose, the caller is left to own the detached child.
    if (dispose) child->dispose();
}

void Node::releaseTreePictures() {
    releasePictures();
    for (Node* child : std::as_const(children_)) child->releaseTreePictures();
}

void Node::removeFromParent(bool dispose) {
    if (parent_) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

bool Node::containsNode(const Node* other) const {
    for (const Node* n = other; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

bool Node::onStage() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->stageRoot_) return true;
    return false;
}

void Node::notifyStage(const QString& type) {
    // Copy first: a handler may add or remove children.
    const auto copy = children_;
    dispatchEventWith(type);
    for (Node* c : copy)
        if (c->parent_ == this) c->notifyStage(type);
}

void Node::restack() {
    // The list index becomes the Z value, so later children lie above earlier ones. Every change
    // of the list needs this again.
    for (int i = 0; i < children_.size(); ++i) children_[i]->setZValue(i);
}

void Node::setScaleX(qreal v) { setScales(v, scaleY_); }
void Node::setScaleY(qreal v) { setScales(scaleX_, v); }

void Node::setScales(qreal sx, qreal sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    updateTransform();
}

void Node::setPivot(qreal px, qreal py) {
    pivotX_ = px;
    pivotY_ = py;
    updateTransform();
}

void Node::updateTransform() {
    // Qt applies the left factor first: the pivot moves to the origin, then the scale acts, so the
    // pivot lands on the node's position. With pivot 10 and scale 2, local x 10 maps to 0 and
    // local x 15 to 10.
    setTransform(QTransform::fromTranslate(-pivotX_, -pivotY_) * QTransform::fromScale(scaleX_, scaleY_));
}

QRectF Node::bounds() const {
    QRectF local = boundingRect();
    for (const Node* c : children_)
        if (c->isVisible()) local = local.united(c->bounds());
    return mapRectToParent(local);
}

bool Node::hitsLocal(QPointF local) const { return hitArea_ && hitArea_->contains(local); }

QRectF Node::touchBox() const {
    if (hitArea_) return *hitArea_;
    QRectF local = boundingRect();
    for (const Node* c : children_)
        if (c->isVisible()) local = local.united(c->bounds());
    return local;
}

QRectF Node::touchReach() const {
    if (minTouch_ <= 0) return {};
    const QRectF box = touchBox();
    // Stage units per local unit; nodes are scaled, never turned.
    const QTransform t = sceneTransform();
    const qreal sx = std::abs(t.m11()), sy = std::abs(t.m22());
    // A node scaled to nothing would cause a division by zero below, so its box is returned as it
    // is.
    if (sx <= 0 || sy <= 0) return box;
    const qreal least = std::max(minTouch_, displayFinger_);
    // The least size is turned into local units and the shortfall split over both sides. With a
    // least of 44 at scale 0.5, 88 local units are needed, so a box 20 wide grows by 34 on each
    // side; a box wide enough grows by 0.
    const qreal growX = std::max(0.0, least / sx - box.width()) / 2;
    const qreal growY = std::max(0.0, least / sy - box.height()) / 2;
    return box.adjusted(-growX, -growY, growX, growY);
}

void Node::setClipRect(const QRectF& rect) {
    // boundingRect() returns clip_, so Qt must be told before it changes.
    prepareGeometryChange();
    clip_ = rect;
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, !rect.isEmpty());
}

EventDispatcher::ListenerId Node::addEventListener(const QString& type, EventDispatcher::Listener fn) {
    return listeners_.addEventListener(type, std::move(fn));
}

void Node::dispatchEvent(Event& event) {
    event.target = this;
    // Keep the chain alive as pointers: a listener may take nodes off the tree.
    QList<QPointer<Node>> chain;
    // The route is fixed before the first listener runs, so moving a node meanwhile does not
    // change who is called, and a deleted node reads as null and is skipped. Without bubbling it
    // holds the target alone.
    for (Node* n = this; n; n = event.bubbles ? n->parent_ : nullptr) chain << QPointer<Node>(n);
    for (const QPointer<Node>& n : chain) {
        if (!n) continue;
        event.currentTarget = n;
        n->listeners_.deliver(event);
        if (event.propagationStopped) break;
    }
}

void Node::dispatchEventWith(const QString& type, bool bubbles, const QVariant& data) {
    Event e(type, data, bubbles);
    dispatchEvent(e);
}

qreal Node::propertyValue(Property p) const {
    switch (p) {
    case Property::X: return x();
    case Property::Y: return y();
    // Only the x scale is read, while setting Scale writes both axes.
    case Property::Scale: return scaleX_;
    case Property::Alpha: return opacity();
    }
    return 0;
}

void Node::setPropertyValue(Property p, qreal v) {
    switch (p) {
    case Property::X: setX(v); break;
    case Property::Y: setY(v); break;
    case Property::Scale: setScaleXY(v); break;
    case Property::Alpha: setOpacity(v); break;
    }
}

FrameClock::Id Node::tweenTo(Property property, qreal to, double seconds, QEasingCurve::Type easing,
                             FrameClock::Callback done) {
    FrameClock& clock = FrameClock::shared();
    if (tweens_.contains(property)) clock.cancel(tweens_.take(property));
    const FrameClock::Id id = clock.tween(
        seconds, propertyValue(property), to, easing, [this, property](double v) { setPropertyValue(property, v); },
        [this, property, done] {
            // The entry goes before `done` runs, so `done` can start a new tween of the same
            // property and its id stays recorded.
            tweens_.remove(property);
            if (done) done();
        },
        this);
    tweens_.insert(property, id);
    return id;
}

void Node::killTweens() {
    for (FrameClock::Id id : std::as_const(tweens_)) FrameClock::shared().cancel(id);
    tweens_.clear();
}

void Node::dispose() {
    if (disposed_) return;
    // Set before the teardown, so a second call made during it returns at once.
    disposed_ = true;
    killTweens();
    // When dispose() is called directly, the node's listeners are gone before it leaves the stage,
    // so they do not hear REMOVED_FROM_STAGE, though its descendants' listeners do.
    listeners_.removeEventListeners();
    removeFromParent(false);
    deleteLater();
}
