#pragma once
// A row of dots, one per page, the selected one drawn as a wider blue pill. A tap right of the
// selected dot selects the next page, left of it the previous one; a tap on it or a touch that
// travels (a swipe) does nothing. "change" is sent when the selection changes, with data true
// for a tap and false for code.
//
// Built in design units: scale the node by the layout scale. The row starts at x = 0, or is
// centred in the layout width when one is set, so it stays in place as pages come and go.

#include "display/stage/Node.h"

class Image;

class PageIndicator : public Node {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");
    static constexpr qreal kGap = 8;
    static constexpr qreal kTapSlop = 10;

    explicit PageIndicator(Node* parent = nullptr);

    int pageCount() const { return count_; }
    void setPageCount(int count);  // at least 1; the selection stays within
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);  // clamped
    // Centres the row in [0, width]; 0: the row starts at 0.
    void setLayoutWidth(qreal width);
    // The dot of a page, for tests that tap it.
    Node* dot(int index) const;

private:
    void select(int index, bool byUser);
    void layoutDots();
    void onTouch(Event& e);

    int count_ = 1;
    int selected_ = 0;
    qreal layoutWidth_ = 0;
    QList<Image*> dots_;
    QPointF downGlobal_;
};
