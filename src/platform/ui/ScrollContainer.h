#pragma once
// A horizontally scrolling view onto a content node, optionally snapping to pages. A finger
// drag anywhere inside moves the content; on release it settles on the nearest page (or the
// next one in the direction of a quick flick). Content outside the view is clipped.
//
// Events on the container: "scrollStart" when a drag or animated scroll begins, "scrollComplete"
// when the content has settled, "change" when the page index changes.

#include "platform/display/Node.h"

class ScrollContainer : public Node {
    Q_OBJECT
public:
    static inline const QString SCROLL_START = QStringLiteral("scrollStart");
    static inline const QString SCROLL_COMPLETE = QStringLiteral("scrollComplete");
    static inline const QString CHANGE = QStringLiteral("change");

    ScrollContainer(qreal viewWidth, qreal viewHeight, Node* parent = nullptr);

    // Children go here; its width decides how far one can scroll.
    Node* content() const { return content_; }
    void setViewSize(qreal width, qreal height);
    QSizeF viewSize() const { return {viewWidth_, viewHeight_}; }

    // Snap to pages of this width (0: free scrolling).
    void setPageWidth(qreal width);
    qreal pageWidth() const { return pageWidth_; }
    int pageCount() const;
    int horizontalPageIndex() const;
    // Scrolls to a page: at once for 0 seconds, else animated (quintic ease-out).
    void scrollToPageIndex(int index, double seconds = 0);
    void stopScrolling();
    bool isScrolling() const { return scrolling_; }

    qreal horizontalScrollPosition() const { return position_; }
    void setHorizontalScrollPosition(qreal position);
    qreal maxHorizontalScrollPosition() const;

private:
    void onTouch(Event& e);
    void settle();

    Node* content_;
    qreal viewWidth_, viewHeight_;
    qreal pageWidth_ = 0;
    qreal position_ = 0;
    bool scrolling_ = false;
    int lastPage_ = 0;
    // Current drag.
    bool dragging_ = false;
    qreal dragStartX_ = 0, dragStartPosition_ = 0;
    qint64 lastMoveTime_ = 0;
    qreal velocity_ = 0;
    FrameClock::Id tween_ = 0;
};
