#pragma once
// What an edit history needs of the surface that shows a program's scripts: the top blocks in
// stacking order, and putting a top block on, moving it, taking it off and ordering the tops.
// The program layer knows no pictures; the script canvas implements this.
//
// A block taken off stays alive: whoever took it off owns it until it is put back or released.

#include <QList>

class Block;

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The top blocks lying on the surface, bottom of the stacking order first.
    virtual QList<Block*> topBlocks() const = 0;
    // Puts a top block (with everything on it) on the surface, on top, at x, y.
    virtual void placeTop(Block* b, double x, double y) = 0;
    virtual void moveTop(Block* b, double x, double y) = 0;
    // Takes a top block off the surface without releasing it.
    virtual void takeOff(Block* b) = 0;
    // Restacks the tops in this order (every one of them is on the surface).
    virtual void setOrder(const QList<Block*>& tops) = 0;
    // A block taken off for good, with everything on it: nothing will put it back.
    virtual void release(Block* top) = 0;
};
