#pragma once
// The script canvas: the scrolling area of the coding screen on which the program's scripts
// lie. It shows a program and numbers its blocks (the serial every robot command carries as
// "H"), finds where a dragged block may snap, shows where it would go, performs the drop and
// writes its top-level stacks back into the program.
//
// Units: blocks live in display units on `content()`, which the screen scales by the display
// scale. Drop targets are held in the coordinates of the host's drag layer (display units over
// the whole screen, the drag's "screen coordinates"), so distances and thresholds are display
// units at every screen size.
//
// Ownership: the canvas holds the scripts' top blocks (a top block goes with its figure); the
// program only lists them.

#include <QList>
#include <QPointF>
#include <QPointer>
#include <optional>

#include "display/ui/ScrollView.h"
#include "program/ScriptHost.h"

class Block;
class BlockArg;
class BlockShape;
class BlockView;
class ProgramObj;

class ScriptsPanel : public ScrollView, public ScriptHost {
    Q_OBJECT
public:
    static constexpr int INSERT_NORMAL = 0;
    static constexpr int INSERT_ABOVE = 1;
    static constexpr int INSERT_SUB1 = 2;
    static constexpr int INSERT_SUB2 = 3;
    static constexpr int INSERT_WRAP = 4;

    // A place a dragged block may go: a point, what it goes to and how. For a reporter the
    // target is a slot or the reporter occupying a slot (with `owner` the block holding it);
    // for a command stack it is a block.
    struct DropTarget {
        QPointF point;
        Block* block = nullptr;
        BlockArg* slot = nullptr;
        Block* owner = nullptr;
        int kind = INSERT_NORMAL;
    };

    // Told when a drop changed the program's scripts (the project needs saving).
    std::function<void()> onSaveNeeded;
    // Takes a stack that nothing will bring back (by default it is deleted at once).
    std::function<void(Block*)> onRelease;

    ScriptsPanel(qreal viewWidth, qreal viewHeight, Node* parent = nullptr);

    // Zoom, in percent of the display scale: blocks on the canvas (and a block carried to it)
    // show that much larger. Snapping distances are measured in the canvas's own units, so a
    // drop snaps where it would at 100%.
    static constexpr int kZoomMin = 50, kZoomMax = 200, kZoomStep = 25;
    int zoom() const { return zoom_; }
    qreal zoomFactor() const { return zoom_ / 100.0; }
    // The display scale the zoom multiplies (the screen's); 1 by default.
    void setBaseScale(qreal scale);
    // Clamped to the range; the middle of the view stays on the same point of the program.
    void setZoom(int percent);

    // The layer whose coordinates the drag works in; by default the canvas itself.
    void setDragSpace(Node* space) { dragSpace_ = space; }

    ProgramObj* viewedObj = nullptr;
    quint32 nextID = 1;

    // Shows a program: releases what lay here, puts its scripts on, numbers every block from 1.
    void viewScriptsFor(ProgramObj* obj);
    void prepareToDrag(BlockView* b);
    void updateFeedbackFor(BlockView* b);
    bool handleDrop(BlockView* obj);
    void draggingDone();
    // Forgets the targets only, so the block lands where it is without snapping.
    void forgetTargets();
    void resetBeginBlock(BlockView* b);
    void saveScripts(bool saveNeeded = true);
    void recoverBlocks(ProgramObj* obj);
    // Lines every top-level stack up in one column at the left, in their top-to-bottom order,
    // with even gaps, and writes the scripts back (the project needs saving).
    void cleanUp();
    static constexpr qreal kCleanUpLeft = 20, kCleanUpGap = 20;

    const QList<DropTarget>& possibleTargets() const { return targets_; }
    std::optional<DropTarget> nearestTarget() const { return nearest_; }
    BlockShape* feedbackShape() const;
    // The top-level figures, in stacking order.
    QList<BlockView*> topViews() const;
    // The scroll offsets recorded when a scroll movement last ended.
    QPointF recordedScroll() const { return recordedScroll_; }

    // --- ScriptHost: what an edit history puts back ---
    QList<Block*> topBlocks() const override;
    void placeTop(Block* b, double x, double y) override;
    void moveTop(Block* b, double x, double y) override;
    void takeOff(Block* b) override;
    void setOrder(const QList<Block*>& tops) override;
    void release(Block* top) override;

private:
    QPointF toDrag(const Node* from, QPointF local) const;
    void addCommandTargets(Block* top, bool onlyOpenEnds);
    void addReporterTargets(Block* top);
    bool dropCompatible(const Block* b, const DropTarget& t) const;
    void showFeedback(BlockView* b);
    qreal stackHeight(Block* top) const;
    // Drops the reporter b in place of the reporter `old` of `owner`; the one it pushes out lies
    // loose on the canvas beside its owning block.
    void replaceReporter(Block* owner, Block* old, Block* b);

    QPointer<BlockShape> feedback_;
    Node* dragSpace_ = nullptr;
    QList<DropTarget> targets_;
    std::optional<DropTarget> nearest_;
    QPointF recordedScroll_;
    // What the feedback shows now, so an unchanged target costs no redraw.
    const void* shownFor_ = nullptr;
    int shownKind_ = -1;
    int previewH_ = -1;
    qreal baseScale_ = 1;
    int zoom_ = 100;
};
