#include "screens/menus/CardCarousel.h"

#include <cmath>

#include "display/stage/Stage.h"
#include "display/stage/Touch.h"
#include "display/ui/ScrollContainer.h"
#include "display/Globals.h"

namespace {
// A card's own box, before its scale: the union of what it holds.
QRectF ownBounds(const Node* card) {
    QRectF r;
    for (const Node* c : card->children())
        if (c->isVisible()) r = r.united(c->bounds());
    return r;
}

bool isScale(const Node* card, qreal scale) { return std::abs(card->scaleX() - scale) < 1e-6; }
}  // namespace

CardCarousel::CardCarousel(qreal width, qreal height, Node* parent)
    : Node(parent),
      scroller_(new ScrollContainer(width, height, this)),
      height_(height),
      pageWidth_(kPageWidth * Globals::scale) {
    scroller_->setPageWidth(pageWidth_);
    scroller_->addEventListener(ScrollContainer::SCROLL_START, [this](Event&) { shrinkAll(kResizeSeconds); });
    scroller_->addEventListener(ScrollContainer::SCROLL_COMPLETE, [this](Event&) { growCurrent(); });
}

qreal CardCarousel::fullScale() { return Globals::scale; }
qreal CardCarousel::smallScale() { return Globals::scale - kShrink; }

void CardCarousel::addCard(Node* card) {
    const QRectF own = ownBounds(card);
    card->setPivot(own.center().x(), own.center().y());
    // The container centres the strip of the current page in the view.
    card->setXY(pageWidth_ * (qreal(cards_.size()) + 0.5), height_ / 2);
    const int index = int(cards_.size());
    cards_ << card;
    scroller_->content()->addChild(card);
    // On the card, the listener runs before the container's own on the way up, so a touch is
    // judged here before the container settles or ends its drag.
    card->addEventListener(Touch::EVENT, [this, index](Event& e) { onTouch(index, e); });
}

void CardCarousel::start() { shrinkAll(kFirstShrinkSeconds, currentPage()); }

int CardCarousel::currentPage() const { return scroller_->horizontalPageIndex(); }

void CardCarousel::shrinkAll(double seconds, int except) {
    const qreal small = smallScale();
    for (int i = 0; i < cards_.size(); ++i)
        if (i != except && !isScale(cards_[i], small))
            cards_[i]->tweenTo(Node::Property::Scale, small, seconds, QEasingCurve::OutQuint);
}

void CardCarousel::growCurrent() {
    if (Node* card = cardAt(currentPage()))
        card->tweenTo(Node::Property::Scale, fullScale(), kResizeSeconds, QEasingCurve::OutQuint);
    // The cards scrolled out of sight let go of their pictures.
    if (Stage* stage = Stage::current()) stage->releaseHiddenPictures();
}

void CardCarousel::jumpTo(int index) {
    if (index < 0 || index >= count()) return;
    // The jump sends "scrollStart" and "scrollComplete", which size the cards.
    scroller_->scrollToPageIndex(index, 0);
}

void CardCarousel::onTouch(int card, Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    const qreal x = scroller_->globalToLocal(t->global).x();
    switch (t->phase) {
    case TouchPhase::Began:
        pressed_ = card;
        pressX_ = x;
        scroller_->stopScrolling();
        break;
    case TouchPhase::Moved:
        break;
    case TouchPhase::Ended: {
        const bool mine = pressed_ == card;
        pressed_ = -1;
        if (!mine || std::abs(x - pressX_) >= kTapTravel) return;
        if (card == currentPage()) {
            dispatchEventWith(OPEN_CARD, false, card);
        } else {
            jumpTo(card);
        }
        break;
    }
    }
}

QList<FocusTarget> CardCarousel::focusTargets(const std::function<QString(int)>& nameOf, int group) {
    QList<FocusTarget> out;
    for (int i = 0; i < count(); ++i) {
        FocusTarget t;
        t.node = cards_[i];
        t.role = FocusRole::Card;
        t.name = [nameOf, i] { return nameOf(i); };
        t.focused = [this, i] {
            if (currentPage() != i) jumpTo(i);
        };
        t.press = [this, i] {
            if (currentPage() != i) jumpTo(i);
            dispatchEventWith(OPEN_CARD, false, i);
        };
        t.group = group;
        out << t;
    }
    return out;
}
