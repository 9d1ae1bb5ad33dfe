#pragma once
// A vertical list of text rows with one selection. Tapping a row selects it; a drag (more than
// kTapSlop stage units) scrolls a long list instead and selects nothing. "change" is sent
// whenever the selection changes, with data true for a tap and false for code (setSelectedIndex,
// clear); a tap on the selected row changes nothing. Every tap on a row, the selected one too,
// also sends "itemTriggered" (after any "change") with the row's index, for screens that close
// on a choice even when it was already made.
//
// Sizes are in the list's own units: scale the node, or give scaled sizes together with
// setRowHeight and setFontSize. Rows are drawn from the kit's row looks (normal, pressed,
// selected), their text shrinks to fit. Its bounds cover every row; lay it out by size().

#include <QVariant>

#include "display/stage/Node.h"

class Quad;
class Scale9Image;
class TextField;

class List : public Node {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");
    static inline const QString ITEM_TRIGGERED = QStringLiteral("itemTriggered");
    static constexpr qreal kRowHeight = 44;
    static constexpr qreal kFontSize = 18;
    static constexpr qreal kTapSlop = 8;

    List(qreal width, qreal height, Node* parent = nullptr);

    void addItem(const QString& text, const QVariant& data = {});
    // Puts an item at `index` (clamped); the selection stays on its item.
    void insertItem(int index, const QString& text, const QVariant& data = {});
    // A node drawn at the right end of an item's row (signal bars, a mark), vertically centred on
    // its face; the text gives way to it. The row takes ownership; null removes the one there.
    void setItemAccessory(int index, Node* accessory);
    Node* itemAccessory(int index) const;
    void clear();  // also clears the selection and scrolls back to the top
    int count() const { return int(rows_.size()); }
    QString itemText(int index) const;
    QVariant itemData(int index) const;

    int selectedIndex() const { return selected_; }  // -1: none
    // An index outside the items clears the selection. Scrolls the row into view.
    void setSelectedIndex(int index);
    QVariant selectedData() const { return itemData(selected_); }
    // Does what a tap on the row does (select it, "itemTriggered"): the keyboard's Enter.
    void triggerItem(int index);
    // Scrolls so that the whole row shows.
    void scrollToItem(int index);
    // The item's node, for tests that tap it.
    Node* itemNode(int index) const;

    void setSize(qreal width, qreal height);
    // With peek on, a list whose rows do not all fit shows whole rows and half of the next one
    // (shortening itself within the height given), so that one sees there is more to scroll to.
    void setPeek(bool on);
    QSizeF size() const { return {width_, height_}; }
    void setRowHeight(qreal height);
    void setFontSize(qreal size);

    qreal scrollPosition() const { return scroll_; }
    void setScrollPosition(qreal position);  // clamped
    qreal maxScrollPosition() const;

    void dispose() override;

private:
    bool scrollable() const;
    qreal rowWidth() const;
    void fitHeight();
    struct Row {
        Node* node;
        Scale9Image* up;
        Scale9Image* down;
        Scale9Image* selected;
        TextField* label;
        Node* accessory = nullptr;
    };

    Row makeRow(const QString& text);
    void layoutRows();
    void refreshRow(int index);
    void select(int index, bool byUser);
    void applyScroll(qreal position);
    void cancelThrow();
    int rowAt(QPointF global) const;
    void onTouch(Event& e);

    qreal width_, height_;
    qreal givenHeight_;
    bool peek_ = false;
    qreal rowHeight_ = kRowHeight;
    qreal fontSize_ = kFontSize;
    Node* content_;
    Quad* scrollBar_;
    QList<Row> rows_;
    QList<QVariant> data_;
    int selected_ = -1;
    qreal scroll_ = 0;
    // Current touch.
    bool pressed_ = false;
    bool moved_ = false;
    int pressedRow_ = -1;
    QPointF downGlobal_;
    qreal dragStartY_ = 0, dragStartScroll_ = 0;
    qint64 lastMoveTime_ = 0;
    qreal velocity_ = 0;  // scroll units per millisecond
    FrameClock::Id throw_ = 0;
};
