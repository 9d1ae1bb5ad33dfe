#pragma once
// The figure of a block: a Node holding, from the bottom, the outline (`baseShape`), the label
// texts, icons and slot figures of the block's row, and the figures of what hangs on the block
// (reporters in its slots, the first block of each substack, the next block). It mirrors the
// model as the block's `BlockObserver`: `Block` edits call back here through that interface of
// the program layer, and a layout pass then runs from the script's top block. The model does
// not know this class: `make` builds a block's figure (with those of everything inside and
// below it), `of` finds it, and the text sizes of labels and slots are kept here.
//
// Layout works in display units and only marks outlines; each outline rasterises once at the
// end of the pass. The run highlight is the outline's glow, switched on and off by a flag.
//
// Lifetime: the model deletes its figure with itself, after the figures of what hangs on it. A
// figure destroyed from outside (its pane disposed) clears the block's observer and, for a top
// block, deletes the block with it; an inner block stays with its parent block, without a
// figure until one is made again.

#include <QPointer>
#include <optional>

#include "display/stage/Node.h"
#include "program/BlockObserver.h"

class Block;
class BlockShape;
class Image;
class TextField;

class BlockView : public Node, public BlockObserver {
    Q_OBJECT
public:
    // The figure of a block; null for a block not shown (or one watched by something else).
    static BlockView* of(const Block* b);
    // The block's figure, made on first use with figures for everything inside and below it;
    // null for a headless block.
    static BlockView* make(Block* b);

    explicit BlockView(Block* block);
    ~BlockView() override;

    // Class-wide text formats of labels and slots, and the vertical offset of items.
    static void setFonts(qreal labelSize, qreal argSize, qreal vOffset);
    static qreal labelTextSize() { return labelSize_; }
    static qreal argTextSize() { return argSize_; }
    static qreal verticalOffset() { return vOffset_; }
    // The width a label text needs.
    static qreal labelWidth(const QString& text);
    // A new picture for an icon name, scaled by the display scale and owned by the caller; null
    // for a name without a picture (the block then shows the name as a word).
    static Image* IconNamed(const QString& name);

    Block* block() const { return block_; }
    BlockShape* baseShape() const { return shape_; }
    // The items' nodes, left to right, parallel to the model's items.
    QList<Node*> itemNodes() const;
    TextField* elseLabelField() const { return elseLabel_; }
    qreal blockWidth() const;
    qreal blockHeight() const;
    qreal substack1y() const override;
    // The displayed height of the chain that starts at this block.
    qreal stackHeight() const override;

    // Layout (display units).
    void fixArgLayout();
    void fixExpressionLayout();
    void fixStackLayout();
    void previewSubstack1Height(int h);
    // Lays out the whole script this block belongs to, inner blocks first.
    void relayout() override;

    // Places a top block; keeps the model's position in step.
    void moveTo(qreal x, qreal y);
    bool isInPalette() const;
    // What a drag picks up: a fresh copy of a palette block or an embedded parameter, else this.
    BlockView* objToGrab();
    QRectF touchReach() const override { return {}; }
    // Stops taking part in dragging and takes no touches (the manual's specimens).
    void removeTouch();

    // Where the reporter `old`, about to be set loose from this block's row, goes on `pane`:
    // beside the nearest enclosing block that is not a reporter. None if `old` has no figure.
    std::optional<QPointF> looseSpot(const Block* old, const Node* pane) const;

    // --- called by the model ---
    void rebuildItems() override;
    void adoptChild(Block* child) override;
    void detachedFromParent() override;
    void placeBeside(Block* b) override;
    void setLoose(Block* old) override;
    void runFeedbackChanged() override;

private:
    void layoutTree();
    qreal adjustment(Node* item) const;
    void placeElseLabel();

    static inline qreal labelSize_ = 10;
    static inline qreal argSize_ = 9;
    static inline qreal vOffset_ = 0;

    Block* block_;
    BlockShape* shape_ = nullptr;
    QList<QPointer<Node>> items_;  // a slot's figure may go with its slot first
    TextField* elseLabel_ = nullptr;
    int indentTop_ = 2, indentBottom_ = 2, indentLeft_ = 4, indentRight_ = 3;
    bool touchable_ = true;
    bool inLayout_ = false;
};
