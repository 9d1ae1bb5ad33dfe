#pragma once
// The widgets of one argument slot: its outline (argument style), the text it shows, the menu
// triangle of menu slots, and, while the user types, the UI kit's text input over the slot.
// The input is made when the slot is tapped and let go when typing ends, so a palette of fifty
// blocks holds fifty painted texts, not fifty line edits.
//
// Measuring follows every change of the shown text: the slot widens with its text (never below
// 14) and asks its block for a new layout. A tap on a menu slot (less than one unit of
// sideways travel) sends "showBlockmenu" with this view as data.
//
// It is the slot's `BlockArgObserver`: the slot tells it of every change and deletes it with
// itself; a figure destroyed first (with its block's figure) clears the slot's observer. The
// slot does not know this class: `make` builds a slot's figure and `of` finds it.

#include "display/stage/Node.h"
#include "program/BlockArgObserver.h"

class BlockArg;
class BlockShape;
class TextField;
class TextInput;
class BlockArgTriangle;

class BlockArgView : public Node, public BlockArgObserver {
    Q_OBJECT
public:
    // The figure of a slot; null for a slot not shown.
    static BlockArgView* of(const BlockArg* arg);
    // The slot's figure, made on first use.
    static BlockArgView* make(BlockArg* arg);

    explicit BlockArgView(BlockArg* arg);
    ~BlockArgView() override;

    BlockArg* arg() const { return arg_; }
    BlockShape* baseShape() const { return shape_; }
    TextField* field() const { return field_; }
    TextInput* inputField() const { return input_; }
    qreal slotWidth() const;
    qreal slotHeight() const;

    // Shows the model's text and value, resizes, redraws the outline.
    void measure() override;
    // A slot is too small for a finger in a stack of blocks: it answers to its block's whole row
    // and a little beside it (where two slots' reaches meet, the nearer takes the touch).
    QRectF touchReach() const override;
    // Puts the text input over a typed slot and focuses it; typing updates the slot each key.
    void beginEdit();
    void endEdit();
    // What a tap on the slot does: opens its menu or starts typing (the keyboard's Enter).
    void activate();
    void removeTouch();

    // The width a text needs in the slot's face.
    static qreal textWidth(const QString& text);

private:
    void onTouch(Event& e);
    QPointF textInset() const;
    // Numbers sit in the middle of their pill; other texts start at the left.
    bool centred() const;

    BlockArg* arg_;
    BlockShape* shape_ = nullptr;
    TextField* field_ = nullptr;
    TextInput* input_ = nullptr;
    BlockArgTriangle* triangle_ = nullptr;
    qreal width_ = 30;
    qreal downX_ = 0;
    bool down_ = false;
};
