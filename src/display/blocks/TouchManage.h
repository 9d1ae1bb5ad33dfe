#pragma once
// The drag manager: turns touches on blocks into grabbing, moving and dropping. Every block
// figure registers here when it is made (and leaves when it goes or stops taking touches); its
// touches come here with that block as the target.
//
// A moved touch that travels more than one unit (in the block's units) is a move step: the
// first grabs the block (a copy for a palette specimen), hangs it on the screen's drag layer,
// hides the palette and shows the bin; later ones move the carried block by the finger's
// travel after the canvas has updated its drop feedback for where the block was. The end of
// the touch drops it: into the bin (gone; the green-flag hat is never deleted, it lands in the
// middle of the canvas instead) or onto the canvas, snapping to the nearest target.
//
// A touch event rises through every block that holds the touched one; only the innermost
// registered block acts on it, once, and the event goes no further while a block is carried,
// so neither the canvas nor the palette scrolls under a drag.
//
// A touch that stays down on a block of the canvas, without starting a drag, for the long
// press time is a long press: the screen is told (it opens its menu there), and the rest of
// that touch neither drags nor reaches the slots. A stack the screen hands over with carry()
// follows the finger of a touch that began elsewhere (a menu row), fed by follow() and letGo().

#include <QHash>
#include <QPointF>
#include <QPointer>

#include "base/EventDispatcher.h"
#include "base/FrameClock.h"

class BlockView;
class CodingHost;
class Node;
struct Event;

class TouchManage {
public:
    enum class State { Idle, Drag };

    static TouchManage& getInstance();

    void registerTouchEvent(BlockView* block);
    void removeTouchEvent(BlockView* block);
    // The names the figures use.
    void registerBlock(BlockView* block) { registerTouchEvent(block); }
    void unregisterBlock(BlockView* block) { removeTouchEvent(block); }
    bool isRegistered(const BlockView* block) const;
    int count() const { return int(listeners_.size()); }

    State state() const { return state_; }
    bool isDragging() const { return state_ == State::Drag; }
    BlockView* carryTarget() const { return carryTarget_.data(); }
    QPointF prePoint() const { return prePoint_; }

    // Drops a drag that is going on without a drop (the screen goes away under it).
    void cancel();

    // Whether the touch going on became a long press on a block (until the block hears its end).
    bool heldLong() const { return held_; }
    // Starts carrying a stack that lies on no parent, its top-left corner at `corner` of the
    // drag layer, the finger at `global` (stage units).
    void carry(BlockView* stack, QPointF corner, QPointF global);
    void follow(QPointF global);
    void letGo();
    // The innermost block figure that takes part in dragging and holds the node, or null.
    static BlockView* blockUnder(Node* touched);
    // The keyboard carries a block the finger's way: picks it up (a copy of a palette
    // specimen), moves it to points of the drag layer with the canvas's drop feedback, and drops
    // it where it is (snapping, unless `loose`), or into the bin.
    bool keyPickUp(BlockView* target);
    void keyMoveTo(QPointF dragPoint);
    void keyDrop(bool loose = false);
    void keyDiscard();

private:
    TouchManage() = default;
    void onTouch(BlockView* target, Event& e);
    void moveStep(BlockView* target, CodingHost* host, QPointF global);
    void endStep(CodingHost* host);
    void grab(BlockView* target, CodingHost* host);
    static BlockView* innermostBlock(Node* touched);
    void armLongPress(BlockView* target, QPointF global);
    void disarmLongPress();
    void fireLongPress();

    QHash<BlockView*, EventDispatcher::ListenerId> listeners_;
    State state_ = State::Idle;
    QPointer<BlockView> carryTarget_;
    QPointF prePoint_;
    QPointer<BlockView> pressed_;
    QPointF pressedAt_;
    FrameClock::Id pending_ = 0;
    bool held_ = false;
};
