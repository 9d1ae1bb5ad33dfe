/*
 * Keeps press and selection as flags and lets refresh() turn them into what is drawn. Touches set
 * down_, and a release near enough goes on to trigger(), which flips a toggle before it announces
 * the tap. The looks, icon and label sit in content_, so scaling that one node shrinks them
 * together, and face() measures them there to tell where the button can be hit.
 */
#include "display/ui/Button.h"

#include "display/stage/Touch.h"

namespace {
// How far a finger may slide off the button and still count as on it.
constexpr qreal kSlack = 20;
}  // namespace

Button::Button(Node* up, Node* down, Node* selected, Node* parent)
    : Node(parent), content_(new Node(this)), upLook_(up), downLook_(down), selectedLook_(selected) {
    for (Node* look : {upLook_, downLook_, selectedLook_})
        if (look) content_->addChild(look);
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
    setMinTouchSize(kFingerSize);
    refresh();
}

void Button::setIcon(Node* icon) {
    if (icon_) icon_->removeFromParent(true);
    icon_ = icon;
    if (icon_) {
        // An icon set during a press starts as low as the press has put the others, so that the
        // later rise brings it to its own place.
        icon_->setY(icon_->y() + sunk_);
        content_->addChild(icon_);
    }
    if (label_) content_->addChild(label_);
}

void Button::setLabel(TextField* label) {
    if (label_) label_->removeFromParent(true);
    label_ = label;
    if (label_) {
        label_->setTouchable(false);
        label_->setY(label_->y() + sunk_);
        content_->addChild(label_);
    }
}

void Button::setText(const QString& text) {
    if (label_) label_->setText(text);
}

void Button::setEnabled(bool on) {
    enabled_ = on;
    if (!on) down_ = false;
    setAlpha(on ? 1.0 : 0.5);
    refresh();
}

void Button::setSelected(bool on) {
    if (selected_ == on) return;
    selected_ = on;
    refresh();
    dispatchEventWith(CHANGE);
}

void Button::trigger() {
    if (!enabled_) return;
    if (toggle_) setSelected(!selected_);
    dispatchEventWith(TRIGGERED, true);
}

// Joins the boxes of the visible parts, the label by its ink, and maps the result out of content_;
// while content_ is shrunk, the face is smaller too.
QRectF Button::face() const {
    QRectF r;
    for (const Node* c : content_->children()) {
        if (!c->isVisible()) continue;
        const QRectF b = c == label_ ? label_->mapRectToParent(label_->inkRect()) : c->bounds();
        if (!b.isEmpty()) r = r.isNull() ? b : r.united(b);
    }
    return content_->mapRectToParent(r);
}

bool Button::hitsLocal(QPointF local) const { return face().contains(local); }

QRectF Button::touchBox() const { return face(); }

bool Button::inside(QPointF global) const {
    const QPointF local = mapFromScene(global);
    const QRectF r = face().adjusted(-kSlack, -kSlack, kSlack, kSlack);
    return r.contains(local) || touchReach().contains(local);
}

void Button::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t || !enabled_) return;
    switch (t->phase) {
    case TouchPhase::Began:
        down_ = true;
        break;
    case TouchPhase::Moved:
        down_ = inside(t->global);
        break;
    case TouchPhase::Ended: {
        // Measured before refresh(), which can change the face's size. The trigger comes last,
        // since a listener may do away with the button.
        const bool hit = inside(t->global);
        down_ = false;
        refresh();
        if (hit) trigger();
        return;
    }
    }
    refresh();
}

void Button::refresh() {
    const bool showSelected = selected_ && selectedLook_;
    const bool showDown = down_ && downLook_ && !showSelected;
    if (upLook_) upLook_->setVisible(!showSelected && !showDown);
    if (downLook_) downLook_->setVisible(showDown);
    if (selectedLook_) selectedLook_->setVisible(showSelected);
    // Without a down look the button gives way a little under the finger.
    if (!downLook_ && upLook_) {
        // Pivot and position share the look's centre, so the shrink stays centred: a look 100 wide
        // becomes 94, 3 in from each side.
        const QPointF c = upLook_->bounds().center();
        const qreal k = down_ ? 0.94 : 1.0;
        content_->setPivot(c.x(), c.y());
        content_->setXY(c.x(), c.y());
        content_->setScaleXY(k);
    }
    // A down look shows the face pressed onto its lip; the icon and label go down with it.
    const qreal sink = showDown ? kDownSink : 0;
    // Moved by the difference, so repeated calls add nothing: going from 0 to 3 adds 3, staying at
    // 3 adds none, going back takes 3 off.
    if (sink != sunk_) {
        for (Node* n : {icon_, static_cast<Node*>(label_)})
            if (n) n->setY(n->y() + sink - sunk_);
        sunk_ = sink;
    }
}
