#pragma once
// What a block tells the figure that shows it, and the two things it asks of it. The program
// layer knows nothing of pictures: a block edited through the model calls these so the figure
// can follow, and skips the display work when it has no figure.
//
// A block owns its observer and deletes it with itself; an observer that goes first clears
// the block's pointer (Block::setObserver(nullptr)), so the block never calls a dead one.

#include <QtGlobal>

class Block;

class BlockObserver {
public:
    virtual ~BlockObserver() = default;

    // The block's items (labels, slots, reporters) were made anew or one changed kind.
    virtual void rebuildItems() = 0;
    // The block was taken off its parent block.
    virtual void detachedFromParent() = 0;
    // The block took `child` on (next block, substack or reporter in a slot).
    virtual void adoptChild(Block* child) = 0;
    // `b` was placed at its model position next to this block, before joining it.
    virtual void placeBeside(Block* b) = 0;
    // The reporter `old` left this block's row without going back to a slot.
    virtual void setLoose(Block* old) = 0;
    // Something in the script changed size: lay out the whole script again.
    virtual void relayout() = 0;
    virtual void runFeedbackChanged() = 0;

    // The shown height of the chain that starts at the block.
    virtual qreal stackHeight() const = 0;
    // Where the first mouth begins, from the block's top.
    virtual qreal substack1y() const = 0;
};
