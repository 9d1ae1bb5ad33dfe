#pragma once
// A block carried by the keyboard. Picking it up is the drag's own grab (TouchManage), so the
// places it may go are the drop targets the canvas finds for a dragged block; the carry offers
// those the canvas accepts for it, plus one free place below the scripts for a new script.
// The arrow keys move the carried block from place to place (it is the marker, and the canvas
// shows its usual feedback there); Enter drops it, Escape puts a canvas block back where it
// was and throws a palette copy away.

#include <QList>
#include <QPointF>
#include <QPointer>

class BlockView;
class CodingHost;

class BlockCarry {
public:
    bool carrying() const;
    BlockView* carried() const { return carried_; }
    // Picks `block` up (a palette specimen gives a copy); false when nothing was picked up.
    bool pickUp(BlockView* block, bool fromPalette);
    // The next place that way (screen axes); false when there is none.
    bool move(QPointF direction);
    void drop();
    void cancel();

    // The places offered, in drag-layer units, and the one the block is at.
    const QList<QPointF>& places() const { return places_; }
    int placeIndex() const { return at_; }
    bool atFreePlace() const { return at_ == free_; }
    bool fromPalette() const { return fromPalette_; }

private:
    void findPlaces(CodingHost* host);
    void goTo(int index);

    QPointer<BlockView> carried_;
    QList<QPointF> places_;
    int at_ = -1;
    int free_ = -1;
    int home_ = -1;
    bool fromPalette_ = false;
};
