#pragma once
// The one choice list of the app, in the root's overlay: a dim layer over the whole screen and
// a list of the items the current model offers for a slot's menu (the program's variables for
// "var"). The list opens above the slot when there is more room above, else below, and is as
// tall as that room allows. Choosing a row gives the slot the untranslated item and closes;
// tapping the dim layer closes without a change.

#include <QPointer>
#include <QStringList>
#include <functional>

#include "display/stage/Node.h"

#include "display/blocks/BlockArgView.h"
class List;
class Quad;
class Scale9Image;

class BlockMenu : public Node {
    Q_OBJECT
public:
    // The program's variable names, in the program's order; set by whoever runs the program.
    static inline std::function<QStringList()> variableNames;

    static constexpr qreal kGap = 5;
    static constexpr qreal kMarginLeft = 20, kMarginRight = 10, kMarginY = 5;
    static constexpr qreal kRowHeight = 44;  // the kit row art's own height
    static constexpr qreal kFontSize = 18;

    BlockMenu();

    // Offers the menu of a slot (a BlockArgView); anything else just closes the menu.
    void drawMenu(QObject* slot);
    void close();

    BlockArgView* slot() const { return slot_.data(); }
    const QStringList& items() const { return items_; }
    List* list() const { return list_; }
    Node* panel() const { return panel_; }
    // Where the list may reach: the room above or below the slot that it was given.
    qreal maxListHeight() const { return maxHeight_; }
    bool opensUpward() const { return upward_; }

private:
    void choose(int index);
    QSizeF screenSize() const;

    QPointer<BlockArgView> slot_;
    QString kind_;
    QStringList items_;
    QPointF slotTop_, slotBottom_;
    Quad* dim_;
    Node* panel_;
    Scale9Image* panelLook_ = nullptr;
    List* list_ = nullptr;
    qreal maxHeight_ = 0;
    bool upward_ = false;
    bool listening_ = false;
};
