#pragma once
// A view onto a content node that a finger drags freely, vertically and (unless turned off)
// horizontally, without elastic edges: the content stops at its ends. The script canvas, the
// block palette and the block manual scroll this way. Content outside the view is clipped.
//
// A touch starts scrolling once it has travelled kDragThreshold stage units; until then it is
// a tap or a drag for the child it began on. A listener below may keep the content still for a
// touch by calling `holdTouch()` (the block drag manager does, once a block is carried).
//
// The content may reach beyond the view to the right and below; positions run from 0 to the
// content's far edge (plus a margin) less the view's size. Events on the view: "scrollStart"
// when a finger starts moving the content, "scrollComplete" when it lets go or the scrolling
// was stopped.
//
// The clip may be rounded and drawn in from the view's edges, so that a frame drawn around the
// view (outside this node) keeps its border clear of the content.

#include "display/stage/Node.h"

class ScrollView : public Node {
    Q_OBJECT
public:
    static inline const QString SCROLL_START = QStringLiteral("scrollStart");
    static inline const QString SCROLL_COMPLETE = QStringLiteral("scrollComplete");
    static constexpr qreal kDragThreshold = 8;

    ScrollView(qreal viewWidth, qreal viewHeight, Node* parent = nullptr);

    Node* content() const { return content_; }
    void setViewSize(qreal width, qreal height);
    QSizeF viewSize() const { return {viewWidth_, viewHeight_}; }
    void setHorizontalScrollEnabled(bool on) { horizontal_ = on; }
    // Room left past the far edge of the content, in the content's units.
    void setContentMargin(qreal margin) { setContentMargins(margin, margin); }
    void setContentMargins(qreal right, qreal bottom);
    // Content shows only inside the view less `inset` on every side, with corners of `radius`
    // (view units); 0, 0 clips to the view itself.
    void setRoundedClip(qreal inset, qreal radius);
    QPainterPath shape() const override;

    qreal horizontalScrollPosition() const { return posX_; }
    qreal verticalScrollPosition() const { return posY_; }
    // Jumps there (clamped to the content).
    void setScrollPosition(qreal x, qreal y);
    qreal maxHorizontalScrollPosition() const;
    qreal maxVerticalScrollPosition() const;

    bool isScrolling() const { return scrolling_; }
    // Ends a finger's scrolling where it is (the finger no longer moves the content).
    void stopScrolling();
    // For the current touch only: the content does not follow the finger.
    void holdTouch() { held_ = true; }

    bool hitsLocal(QPointF local) const override;

private:
    void onTouch(Event& e);
    void apply();
    QRectF contentExtent() const;

    Node* content_;
    qreal viewWidth_, viewHeight_;
    bool horizontal_ = true;
    qreal marginRight_ = 0, marginBottom_ = 0;
    qreal clipInset_ = 0, clipRadius_ = 0;
    qreal posX_ = 0, posY_ = 0;
    bool pressed_ = false, scrolling_ = false, held_ = false;
    QPointF pressGlobal_, startPos_;
};
