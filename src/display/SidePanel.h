#pragma once
// A column along the left edge of the screen (the language list, the device list): a white
// panel with a blue title bar and a list below it. Its width is the design width times the
// layout scale plus the left safe margin; the contents keep clear of that margin.

#include "display/stage/Node.h"

class List;
class TextField;

class SidePanel : public Node {
    Q_OBJECT
public:
    static constexpr qreal kBarHeight = 50;  // design units

    // `designWidth` in design units, `height` in stage units.
    SidePanel(qreal designWidth, qreal height, Node* parent = nullptr);

    qreal panelWidth() const { return width_; }
    qreal barHeight() const;
    List* list() const { return list_; }
    TextField* title() const { return title_; }
    // The title spans the bar between these x positions (stage units); the whole bar by default.
    void setTitleSpan(qreal left, qreal right);

private:
    qreal width_;
    TextField* title_;
    List* list_;
};
