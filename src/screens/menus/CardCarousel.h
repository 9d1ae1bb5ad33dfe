#pragma once
// The card carousel both menus share: a scroll container that snaps to pages of 310 design
// units, one card centred on each page. Only the current page's card is shown at full size:
// when a scroll starts every card shrinks a little, when it settles the current card grows back.
//
// A touch that begins on a card stops any scrolling. If it ends less than 10 units from where
// it began (horizontally, in the carousel's own units) it was a tap: on the current page's card
// the carousel sends "openCard" with the card's index, on another card it jumps to that card's
// page at once. A longer touch is a swipe and belongs to the scroll container.

#include <QList>

#include "display/focus/FocusTarget.h"
#include "display/stage/Node.h"

class ScrollContainer;

class CardCarousel final : public Node {
    Q_OBJECT
public:
    static inline const QString OPEN_CARD = QStringLiteral("openCard");

    static constexpr qreal kPageWidth = 310;  // design units, times Globals::scale
    static constexpr qreal kTapTravel = 10;   // stage units: from here on a touch is a swipe
    static constexpr qreal kShrink = 0.1;     // cards off the current page are this much smaller
    static constexpr double kFirstShrinkSeconds = 0.1;
    static constexpr double kResizeSeconds = 0.3;

    // A carousel of `width` x `height` stage units.
    CardCarousel(qreal width, qreal height, Node* parent = nullptr);

    // Puts a card (built at the full scale, Globals::scale) on the next page, centred in it.
    void addCard(Node* card);
    // Once every card is in: the cards off the first page shrink.
    void start();

    int count() const { return int(cards_.size()); }
    Node* cardAt(int index) const { return cards_.value(index); }
    int currentPage() const;

    static qreal fullScale();
    static qreal smallScale();

    // The cards for the keyboard, one group: a focused card comes to the middle, Enter opens it.
    QList<FocusTarget> focusTargets(const std::function<QString(int)>& nameOf, int group);

    // Goes to a page at once and sizes the cards for it.
    void jumpTo(int index);

private:
    void onTouch(int card, Event& e);
    void shrinkAll(double seconds, int except = -1);
    void growCurrent();

    ScrollContainer* scroller_;
    qreal height_, pageWidth_;
    QList<Node*> cards_;
    int pressed_ = -1;
    qreal pressX_ = 0;
};
