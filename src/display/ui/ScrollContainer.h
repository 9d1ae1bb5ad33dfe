#pragma once
// A horizontally scrolling view onto a content node, optionally snapping to pages. A finger
// drag anywhere inside moves the content once it has travelled kDragThreshold stage units (so a
// tap on a child still is a tap for the child's own listeners); on release the content settles
// on the nearest page, or on the next one in the direction of a quick flick. Content outside
// the view is clipped, and a drag past either end gives way with resistance and springs back.
//
// Pages: with a page width set, page i is the strip of content from x = i × pageWidth to
// (i + 1) × pageWidth, and at rest the current page's strip is centred in the view. With pages
// narrower than the view the neighbours therefore peek in at both sides (a carousel: put card i
// centred in its strip). Without a page width the content scrolls freely from its left edge.
// The container's bounds cover the whole content; lay it out by viewSize().
//
// Events on the container:
// - "scrollStart" when a drag really starts moving, an animated scroll begins, or a jump moves
//   the content; at most once until the next "scrollComplete".
// - "scrollComplete" when the content has settled (or an animation was stopped).
// - "change" whenever the page nearest the current position changes, during a scroll too; data
//   true when a finger caused it, false for code.
// All motion runs on the frame clock (quintic ease-out).

#include <QList>
#include <QPair>

#include "display/stage/Node.h"

class ScrollContainer : public Node {
    Q_OBJECT
public:
    static inline const QString SCROLL_START = QStringLiteral("scrollStart");
    static inline const QString SCROLL_COMPLETE = QStringLiteral("scrollComplete");
    static inline const QString CHANGE = QStringLiteral("change");

    // Stage units a finger travels horizontally before the content follows it.
    static constexpr qreal kDragThreshold = 8;
    // Release speed (units per millisecond) that counts as a flick to the next page.
    static constexpr qreal kFlickSpeed = 0.3;
    static constexpr double kSettleSeconds = 0.5;

    ScrollContainer(qreal viewWidth, qreal viewHeight, Node* parent = nullptr);

    // Children go here; its width decides how far one can scroll.
    Node* content() const { return content_; }
    void setViewSize(qreal width, qreal height);
    QSizeF viewSize() const { return {viewWidth_, viewHeight_}; }

    // Snap to pages of this width (0: free scrolling).
    void setPageWidth(qreal width);
    qreal pageWidth() const { return pageWidth_; }
    // Pages the content reaches into (at least 1); 1 without a page width.
    int pageCount() const;
    // The page nearest the current position (0 without a page width).
    int horizontalPageIndex() const;
    // Scrolls to a page (clamped): at once for 0 seconds, else animated. Ends a finger's drag.
    void scrollToPageIndex(int index, double seconds = 0);
    // Stops a running animation (and a finger's drag) where it is.
    void stopScrolling();
    bool isScrolling() const { return scrolling_; }

    qreal horizontalScrollPosition() const { return position_; }
    // Jumps there at once (clamped); ends a finger's drag.
    void setHorizontalScrollPosition(qreal position);
    qreal maxHorizontalScrollPosition() const;

    void dispose() override;

private:
    void onTouch(Event& e);
    void beginScroll();
    void endScroll();
    void applyPosition(qreal position);
    void jumpTo(qreal position);
    void animateTo(qreal target, double seconds);
    void settle(qreal velocity);
    void cancelAnimation();
    qreal releaseVelocity() const;
    qreal clamped(qreal position) const;
    qreal pageOffset() const;
    qreal contentRight() const;

    Node* content_;
    qreal viewWidth_, viewHeight_;
    qreal pageWidth_ = 0;
    qreal position_ = 0;
    bool scrolling_ = false;
    bool byUser_ = false;
    int lastPage_ = 0;
    // Current touch.
    bool pressed_ = false;
    bool dragging_ = false;
    qreal pressGlobalX_ = 0;
    qreal dragStartX_ = 0, dragStartPosition_ = 0;
    QList<QPair<qint64, qreal>> samples_;  // (frame time, local finger x) of the recent moves
    // Running animation.
    FrameClock::Id tween_ = 0;
    quint64 tweenGeneration_ = 0;
};
