#pragma once
// The coding screen by keys. Tab walks the title bar, the category column, the palette, the
// blocks and slots on the canvas and the run buttons; the arrows move within each of those.
// Enter on a palette block or a canvas block picks it up (BlockCarry): the arrows then move it
// over the places the canvas would take it, Enter drops it, Escape puts it back. Enter on a
// slot types into it or opens its menu; Delete removes the focused canvas block (with the
// blocks under it, as the bin does). F5 is Play, Escape Stop while a program runs (otherwise
// back), Ctrl+S Save. Ctrl+Z, Ctrl+Y and Ctrl with plus or minus are left to the screen's own
// shortcuts.

#include <QPointer>
#include <QString>

#include "display/blocks/BlockCarry.h"
#include "display/focus/FocusTarget.h"
#include "display/stage/KeyRouter.h"

class BlockView;
class CodingScreen;
class FocusScope;

class CodingKeys {
public:
    explicit CodingKeys(CodingScreen* screen);

    FocusScope* scope() const { return scope_; }
    const BlockCarry& carry() const { return carry_; }
    // A block read out as its words and slot values: "move forward 200 for 1 sec".
    static QString blockText(const BlockView* block);

private:
    QList<FocusTarget> targets();
    bool key(const KeyPress& press);
    void pickUp(BlockView* block, bool fromPalette);
    void remove(BlockView* block);
    void focusLater(BlockView* block);

    CodingScreen* screen_;
    FocusScope* scope_;
    BlockCarry carry_;
    QPointer<BlockView> picked_;  // what Enter picked up: a palette specimen stays there
};
