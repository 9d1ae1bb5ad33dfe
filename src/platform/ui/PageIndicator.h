#pragma once
// A row of dots, one per page, the selected one highlighted. A tap right of the selected dot
// selects the next page, left of it the previous one. "change" is sent when the selection changes.

#include "platform/display/Node.h"

class PageIndicator : public Node {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");

    explicit PageIndicator(Node* parent = nullptr);

    int pageCount() const { return count_; }
    void setPageCount(int count);  // at least 1; the selection stays within
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);  // clamped

private:
    void layoutDots();
    void onTouch(Event& e);

    int count_ = 1;
    int selected_ = 0;
    QList<Node*> dots_;
};
