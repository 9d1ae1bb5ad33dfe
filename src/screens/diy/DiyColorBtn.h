#pragma once
// One DIY button: shows a record's name on the record's colour (an open dashed slot while it is
// not configured) and reports a long press with a bubbling "longPress" event. The label shrinks
// to fit, and light colours carry dark text so every name stays readable.

#include "screens/diy/DiyButtonRecord.h"
#include "display/stage/Node.h"

class MovieClip;
class TextField;

class DiyColorBtn final : public Node {
    Q_OBJECT
public:
    // The size of the art in design units, before the layout scale.
    static constexpr qreal kWidth = 76;
    static constexpr qreal kHeight = 70;
    // The smallest label size at which a name is kept on one line.
    static constexpr qreal kOneLineSize = 14;

    explicit DiyColorBtn(Node* parent = nullptr);

    // Keeps the record, shows its name and puts the look in the state of its colour.
    void initBtn(const DiyButtonRecord& record);
    DiyButtonRecord dataObj;

    // The look shown: 0 unconfigured, 1 to 10 the colours.
    int lookState() const;
    TextField* label() const { return label_; }
    // The label colour that reads best on a colour's face.
    static QColor labelColour(int color);

private:
    void press(bool down);

    Node* skin_;
    MovieClip* look_ = nullptr;
    TextField* label_ = nullptr;
};
