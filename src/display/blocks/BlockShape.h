#pragma once
// The outline of a block or an argument slot: a filled path that tells the kind of block
// (command, hat, reporter, Boolean, C block, if-else) and how blocks fit (the notch on top of a
// command, the tab below it). Geometry is kept in drawing units, which are half display units;
// the node is shown at scale 0.5, so outlines stay crisp at both asset scales.
//
// Size, colour and mouth changes only mark the outline; `redraw()` (once per layout pass)
// rasterises the path into one picture, replacing the old one. Painting draws that picture,
// so frames cost no path work. The run highlight is a glow child that strokes the cached path
// while it is on: switching it is a visibility change and one repaint of the block's area.

#include <QPainterPath>
#include <QImage>

#include "display/stage/Node.h"

class BlockArgView;
class BlockShapeGlow;
class BlockView;

class BlockShape : public Node {
    Q_OBJECT
public:
    enum Kind {
        RectShape = 1,
        BooleanShape = 2,
        NumberShape = 3,
        CmdShape = 4,
        FinalCmdShape = 5,
        CmdOutlineShape = 6,
        HatShape = 7,
        ProcHatShape = 8,
        LoopShape = 9,
        FinalLoopShape = 10,
        IfElseShape = 11,
    };

    // Class-wide, read by blocks and the canvas (which halve them); every outline made sets
    // them to their drawing values.
    static inline int NotchDepth = 2;
    static inline int EmptySubstackH = 16;
    static inline int SubstackInset = 15;

    static constexpr int CornerInset = 6;
    static constexpr int InnerCornerInset = 2;
    static constexpr int BottomBarH = 32;
    static constexpr int DividerH = 36;
    static constexpr int NotchL1 = 26;
    static constexpr int NotchL2 = 30;
    static constexpr int NotchR1 = 46;
    static constexpr int NotchR2 = 50;
    static constexpr int FeedbackColor = 0x6699FF;
    static constexpr int ProcedureColor = 0x632D99;  // the procedure colour of the block tables

    explicit BlockShape(int kind = RectShape, int color = 0xFFFFFF, bool isArg = false, Node* parent = nullptr);
    ~BlockShape() override;

    int color = 0xFFFFFF;
    bool hasLoopArrow = false;

    int kind() const { return kind_; }
    bool mouthHeld(int mouth) const { return mouth == 1 ? held1_ : held2_; }
    // Drawing units.
    qreal w() const { return w_; }
    qreal topHeight() const { return topH_; }
    int substack1H() const { return substack1H_; }

    // Width and top height in display units (stored doubled).
    void setWidthAndTopHeight(qreal newW, qreal newTopH, bool doRedraw = false);
    void setWidth(qreal newW);
    void setColor(int c);
    void setKind(int k);
    void setHasLoopArrow(bool on);
    // Drawing units; raised to at least EmptySubstackH.
    void setSubstack1Height(int h);
    void setSubstack2Height(int h);
    // Whether a stack sits in the first / second mouth: the bevel at the bottom left of its last
    // block then stands on the block's own colour rather than on the canvas (the mouth's outline
    // itself keeps its small inner corner).
    void setMouthsHeld(bool first, bool second);
    bool canHaveSubstack1() const { return kind_ == LoopShape || kind_ == FinalLoopShape || kind_ == IfElseShape; }
    bool canHaveSubstack2() const { return kind_ == IfElseShape; }
    // Display units.
    qreal substack1y() const { return topH_ / 2; }
    int substack2y() const;
    int getSubstackInset() const { return SubstackInset / 2; }
    qreal nextBlockY() const;
    // The shown picture's height, display units (the path's extent, halved).
    qreal displayHeight() const { return picH_ / 2; }

    // Turns this outline into the drop feedback for a dragged block or slot. targetHeight is
    // the displayed height of the stack a C block would wrap.
    void copyFeedbackShapeFrom(const BlockView* b, bool reporterFlag, bool isInsertion = false, qreal targetHeight = 0);
    void copyFeedbackShapeFrom(const BlockArgView* b, bool reporterFlag, bool isInsertion = false, qreal targetHeight = 0);

    bool needsRedraw() const { return dirty_; }
    void redraw();
    // How many pictures this outline has made (layout passes that changed it).
    int rasterCount() const { return rasterCount_; }
    const QImage& picture() const { return picture_; }
    const QPainterPath& path() const { return path_; }

    void setGlow(bool on);
    bool glowing() const;

    bool hitsLocal(QPointF local) const override;
    QRectF boundingRect() const override { return {0, 0, picW_, picH_}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

    // The pixels per drawing unit of the pictures: enough for the stage's density.
    static qreal pixelRatio();

private:
    void buildPath();
    void copyFeedback(const BlockShape& from, bool reporterFlag, bool isInsertion, qreal targetHeight, bool fromHat,
                      qreal fromDisplayHeight);
    void mark() { dirty_ = true; }

    int kind_;
    bool isArg_;
    qreal w_ = 0, topH_ = 0;
    int substack1H_ = 32, substack2H_ = 32;
    bool held1_ = false, held2_ = false;
    bool dirty_ = true;
    QPainterPath path_;
    QPainterPath band_;   // the procedure hat's band
    QPainterPath arrow_;  // the loop arrow
    QImage picture_;
    qreal picW_ = 0, picH_ = 0;
    int rasterCount_ = 0;
    BlockShapeGlow* glow_ = nullptr;
};
