#pragma once
// The one shared holder through which blocks, slots, the palette and the drag manager reach the
// coding screen that is open now. The screen registers itself when it starts and leaves when it
// goes; with no screen open (tools, headless tests) `app` is null and dragging does nothing.
//
// `CodingHost` is what they need of that screen, so this folder does not depend on the screen.

#include <QPointF>

class BlockView;
class Node;
class ScriptsPanel;

class CodingHost {
public:
    virtual ~CodingHost() = default;

    virtual ScriptsPanel* scriptsPanel() = 0;
    // The layer above everything on the screen that carries a dragged block, in display units
    // (its coordinates are the drag's "screen coordinates").
    virtual Node* dragLayer() = 0;
    // The bin over the category column, shown while a block is dragged.
    virtual Node* deleArea() = 0;
    virtual void showDeleteArea() = 0;
    virtual void hideDeleteArea() = 0;
    virtual void hideBlocks() = 0;
    virtual void setSaveNeeded() = 0;
    // Takes a stack dropped into the bin. A program may be running it, so the screen keeps it
    // until no thread runs any more, then releases it.
    virtual void discardBlock(BlockView* stack) = 0;
    // A finger stayed on a block of the canvas (at `global`, stage units) without dragging it.
    virtual void blockLongPressed(BlockView* block, QPointF global) {
        (void)block;
        (void)global;
    }
};

class CodingGlobal {
public:
    static CodingGlobal& getInstance();

    CodingHost* app = nullptr;

private:
    CodingGlobal() = default;
};
