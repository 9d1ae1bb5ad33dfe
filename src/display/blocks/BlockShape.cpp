/*
 * Builds a block's outline as a path, renders it into an image and paints from that image, so that
 * a repaint does not draw the path again. Measures are kept in drawing units, two to a display
 * unit, and the node's scale of one half brings them back. The setters only note that something
 * changed; the picture stays as it was until redraw() calls buildPath() and renders anew. The drop
 * feedback uses the same machinery after copying the measures of the target's shape.
 */
#include "display/blocks/BlockShape.h"

#include <QPainter>
#include <cmath>

#include "program/Block.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockView.h"
#include "program/Color.h"
#include "display/stage/Stage.h"
#include "display/Globals.h"

namespace {

// Takes the colour as 0xRRGGBB, with the opacity given apart from it.
QColor rgb(int c, qreal alpha = 1) {
    QColor q((c >> 16) & 255, (c >> 8) & 255, c & 255);
    q.setAlphaF(float(alpha));
    return q;
}

// A quadratic curve to q whose control point bulges off the chord by k.
void curveTo(QPainterPath& p, QPointF q, qreal k = 0.42) {
    // A positive k bends to the left of the direction of travel, which is outward on an outline
    // drawn clockwise; a negative k bends the other way. From (20, 40) to (0, 20) the middle is
    // (10, 30) and the default k puts the control point at (1.6, 38.4).
    const QPointF from = p.currentPosition();
    const QPointF mid = (from + q) / 2;
    const QPointF ctrl(mid.x() + k * (q.y() - from.y()), mid.y() - k * (q.x() - from.x()));
    p.quadTo(ctrl, q);
}

}  // namespace

// The run highlight: strokes the outline's path in yellow around the picture.
class BlockShapeGlow final : public Node {
public:
    // Made without a parent; setGlow() adds it to the shape, so it shares the shape's drawing
    // units and can stroke its path as it is.
    explicit BlockShapeGlow(BlockShape* shape) : shape_(shape) {
        setTouchable(false);
        // Qt does not call paint() on an item that has this flag set.
        setFlag(QGraphicsItem::ItemHasNoContents, false);
        // Drawn behind the shape, so the picture covers the inner half of each stroke.
        setFlag(QGraphicsItem::ItemStacksBehindParent, true);
    }
    // The widest pen is 12 and reaches 6 beyond the path, which the margin of 8 covers.
    QRectF boundingRect() const override { return shape_->boundingRect().adjusted(-8, -8, 8, 8); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        // The strokes go from wide and faint to narrow and strong, so they add up to a glow that
        // fades outward.
        for (const auto& [width, alpha] : {std::pair{12.0, 0.25}, {8.0, 0.45}, {4.0, 0.9}}) {
            QPen pen(rgb(0xFFFF00, alpha), width);
            pen.setJoinStyle(Qt::RoundJoin);
            painter->setPen(pen);
            painter->drawPath(shape_->path());
        }
    }

private:
    BlockShape* shape_;
};

BlockShape::BlockShape(int kind, int c, bool isArg, Node* parent) : Node(parent), color(c), kind_(kind), isArg_(isArg) {
    NotchDepth = 4;
    EmptySubstackH = 32;
    SubstackInset = 30;
    setFlag(QGraphicsItem::ItemHasNoContents, false);
    // A width of 100 display units is stored as 200 and shown at 100 again through this scale.
    setScaleXY(0.5);
}

BlockShape::~BlockShape() = default;

void BlockShape::setWidthAndTopHeight(qreal newW, qreal newTopH, bool doRedraw) {
    // The arguments are display units and the fields drawing units, so the doubled values are
    // compared. Equal values leave the picture valid, and redraw() then returns at once.
    if (w_ != newW * 2 || topH_ != newTopH * 2) {
        w_ = newW * 2;
        topH_ = newTopH * 2;
        mark();
    }
    if (doRedraw) redraw();
}

void BlockShape::setWidth(qreal newW) {
    if (w_ == newW * 2) return;
    w_ = newW * 2;
    mark();
}

void BlockShape::setColor(int c) {
    if (color == c) return;
    color = c;
    mark();
}

void BlockShape::setKind(int k) {
    if (kind_ == k) return;
    kind_ = k;
    mark();
}

void BlockShape::setHasLoopArrow(bool on) {
    if (hasLoopArrow == on) return;
    hasLoopArrow = on;
    mark();
}

void BlockShape::setSubstack1Height(int h) {
    // Raised to the minimum before comparing, so that a smaller height for a mouth that is already
    // at its minimum is no change. The height is stored as given, without the doubling that the
    // width gets.
    h = std::max(h, EmptySubstackH);
    if (h == substack1H_) return;
    substack1H_ = h;
    mark();
}

void BlockShape::setMouthsHeld(bool first, bool second) {
    if (first == held1_ && second == held2_) return;
    held1_ = first;
    held2_ = second;
    // The held flags affect only the corners painted in redraw(), not the outline or its size.
    dirty_ = true;
}

void BlockShape::setSubstack2Height(int h) {
    h = std::max(h, EmptySubstackH);
    if (h == substack2H_) return;
    substack2H_ = h;
    mark();
}

// The display position of the second mouth's top edge, which is where buildPath() ends the
// divider: the first arm's position plus DividerH, halved.
int BlockShape::substack2y() const { return int((topH_ + substack1H_ + DividerH - NotchDepth) / 2); }

qreal BlockShape::nextBlockY() const {
    if (kind_ == ProcHatShape) return topH_ / 2;
    // The height is measured by redraw(), so a stale shape has to be rendered before it can be
    // asked.
    if (dirty_) const_cast<BlockShape*>(this)->redraw();
    // The tab hangs below the body by NotchDepth, 4 drawing units or 2 display units. Taking that
    // off lets the next block's notch overlap the tab.
    return displayHeight() - NotchDepth / 2.0;
}

// --- figures ------------------------------------------------------------------------------

void BlockShape::buildPath() {
    // The helpers below continue from the path's current point, so the order of their calls
    // matters. They run clockwise: along the top, down the right side and back along the bottom,
    // with each mouth cut in on the way down.
    path_ = QPainterPath();
    band_ = QPainterPath();
    arrow_ = QPainterPath();
    const qreal w = w_, H = topH_, C = CornerInset, IC = InnerCornerInset, N = NotchDepth, S = SubstackInset;
    QPainterPath& p = path_;

    auto notchTop = [&] {
        p.moveTo(0, C);
        p.lineTo(C, 0);
        p.lineTo(NotchL1, 0);
        p.lineTo(NotchL2, N);
        p.lineTo(NotchR1, N);
        p.lineTo(NotchR2, 0);
        p.lineTo(w - C, 0);
        p.lineTo(w, C);
    };
    auto smoothTop = [&] {
        p.moveTo(0, C);
        p.lineTo(C, 0);
        p.lineTo(w - C, 0);
        p.lineTo(w, C);
    };
    // Goes down the right side to Y and back to the left. With i = 0 it ends at the block's outer
    // left edge; with i > 0 it stops at the inner wall of a mouth, ready for arm(). The tab, if
    // there is one, shifts by i as well, so that the blocks held in the mouth fit it.
    auto rightAndBottom = [&](qreal Y, bool tab, qreal i) {
        p.lineTo(w, Y - C);
        p.lineTo(w - C, Y);
        if (tab) {
            p.lineTo(i + NotchR2, Y);
            p.lineTo(i + NotchR1, Y + N);
            p.lineTo(i + NotchL2, Y + N);
            p.lineTo(i + NotchL1, Y);
        }
        if (i > 0) {
            p.lineTo(i + IC, Y);
            p.lineTo(i, Y + IC);
        } else {
            p.lineTo(C, Y);
            p.lineTo(0, Y - C);
        }
    };
    // Goes down the inner wall of a mouth to A and out to the right edge, which makes the top of
    // the bar below the mouth.
    auto arm = [&](qreal A) {
        p.lineTo(S, A - IC);
        p.lineTo(S + IC, A);
        p.lineTo(w - C, A);
        p.lineTo(w, A + C);
    };

    switch (kind_) {
    case BooleanShape: {
        const qreal r = std::floor(H / 2);
        p.moveTo(r, H);
        p.lineTo(0, r);
        p.lineTo(r, 0);
        p.lineTo(w - r, 0);
        p.lineTo(w, r);
        p.lineTo(w - r, H);
        break;
    }
    case NumberShape: {
        const qreal r = std::floor(H / 2);
        p.moveTo(r, H);
        curveTo(p, {0, r});
        curveTo(p, {r, 0});
        p.lineTo(w - r, 0);
        curveTo(p, {w, r});
        curveTo(p, {w - r, H});
        break;
    }
    case CmdShape:
    case FinalCmdShape:
        notchTop();
        rightAndBottom(H, kind_ == CmdShape, 0);
        break;
    case CmdOutlineShape:
        notchTop();
        rightAndBottom(H, true, 0);
        p.lineTo(0, C);
        break;
    case HatShape:
        smoothTop();
        rightAndBottom(H, true, 0);
        break;
    case LoopShape:
    case FinalLoopShape: {
        // With H = 50 and an empty mouth of 32, the arm lies at 50 + 32 - 4 = 78, which leaves an
        // opening of 28.
        const qreal A = H + substack1H_ - N;
        notchTop();
        rightAndBottom(H, true, S);
        arm(A);
        rightAndBottom(A + BottomBarH, kind_ == LoopShape, 0);
        break;
    }
    case IfElseShape: {
        const qreal A1 = H + substack1H_ - N;
        // The second mouth opens below the divider, so its arm moves down with the height of the
        // first.
        const qreal A2 = A1 + DividerH + substack2H_ - N;
        notchTop();
        rightAndBottom(H, true, S);
        arm(A1);
        rightAndBottom(A1 + DividerH, true, S);
        arm(A2);
        rightAndBottom(A2 + BottomBarH, true, 0);
        break;
    }
    case ProcHatShape: {
        // The crown rises by half of k times the width. Up to a width of 175, k stays 0.2, so a
        // width of 100 rises 10; beyond that k shrinks and the rise stays at 17.5.
        const qreal k = std::min(0.2, 35 / std::max<qreal>(w, 1));
        p.moveTo(0, 15);
        curveTo(p, {w, 15}, k);
        rightAndBottom(H, true, 0);
        band_.moveTo(-1, 13);
        curveTo(band_, {w + 1, 13}, k);
        curveTo(band_, {w, 16}, 0.6);
        // This edge runs from right to left, so k changes sign to keep it arching upward like the
        // one above it.
        curveTo(band_, {0, 16}, -k);
        curveTo(band_, {-1, 13}, 0.6);
        band_.closeSubpath();
        break;
    }
    default:
        p.addRect(0, 0, w, H);
        break;
    }
    p.closeSubpath();

    if (hasLoopArrow && (kind_ == LoopShape || kind_ == FinalLoopShape)) {
        const qreal Y = H + substack1H_ - N + BottomBarH;
        // Relative steps that add up to zero, so the figure ends where it began.
        static const QPointF steps[] = {{8, 0}, {2, -2}, {0, -3}, {3, 0}, {-4, -5}, {-4, 5}, {3, 0}, {0, 3}, {-8, 0}, {0, 2}};
        auto polygon = [&](QPointF start) {
            QPainterPath a;
            QPointF at = start;
            a.moveTo(at);
            for (const QPointF& s : steps) a.lineTo(at += s);
            a.closeSubpath();
            return a;
        };
        // The shadow first, then the same figure one unit up and to the left for the light.
        // redraw() relies on there being exactly two polygons in this order.
        arrow_ = polygon({w - 15, Y - 3});
        arrow_.addPath(polygon({w - 16, Y - 4}));
    }
}

qreal BlockShape::pixelRatio() {
    const Stage* stage = Stage::current();
    // Rounded up to whole pixels: a content scale of 2 with a display scale of 1.25 gives 2.5, and
    // so 3. A display scale below 1 does not lower the result.
    const qreal density = (stage ? stage->contentScale() : 1) * std::max(1.0, Globals::scale);
    // Drawing units are half display units; keep at least one pixel per drawing unit.
    return std::max<qreal>(1, std::ceil(density));
}

void BlockShape::redraw() {
    // Calls without a change cost nothing, so callers may ask for a redraw freely.
    if (!dirty_) return;
    buildPath();
    const QRectF extent = path_.boundingRect();
    // The right and bottom edges are used rather than the width and height, because the picture is
    // drawn from the origin and not from the path's own left top corner.
    const qreal newW = std::max<qreal>(0, extent.right());
    const qreal newH = std::max<qreal>(0, extent.bottom());
    // Qt needs to be told before an item's bounds change, so this comes ahead of the new sizes.
    if (newW != picW_ || newH != picH_) prepareGeometryChange();
    picW_ = newW;
    picH_ = newH;

    const qreal ratio = pixelRatio() / 2;  // pixels per drawing unit: the picture is shown at half size
    // At a density of 3 a drawing unit gets 1.5 pixels, so a shape 200 units wide has an image 300
    // pixels wide. At a density of 1 the half pixel is raised to a full one.
    const qreal px = std::max<qreal>(ratio, 1);
    QImage pic(std::max(1, int(std::ceil(picW_ * px))), std::max(1, int(std::ceil(picH_ * px))),
               QImage::Format_ARGB32_Premultiplied);
    // Lets the painter below work in drawing units, whatever the pixel density.
    pic.setDevicePixelRatio(px);
    pic.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is handed to picture_.
        QPainter g(&pic);
        g.setRenderHint(QPainter::Antialiasing);
        if (kind_ == CmdOutlineShape) {
            g.setPen(QPen(rgb(0xFFFFFF, 0.2), 2));
            g.setBrush(Qt::NoBrush);
            g.drawPath(path_);
        } else {
            const int fill = kind_ == ProcHatShape ? ProcedureColor : color;
            // A soft light from above, over a flat fill. No rim: stroking costs more than the
            // whole fill, and the colours alone set blocks and slots apart.
            QLinearGradient shade(0, 0, 0, std::max<qreal>(picH_, 1));
            shade.setColorAt(0, rgb(Color::scaleBrightness(fill, 1.08)));
            // The light fades out over the top 24 units: at 0.24 of a shape 100 high, and at the
            // very bottom of one lower than 24.
            shade.setColorAt(std::min<qreal>(1, 24 / std::max<qreal>(picH_, 1)), rgb(fill));
            shade.setColorAt(1, rgb(fill));
            g.setPen(Qt::NoPen);
            g.setBrush(shade);
            g.drawPath(path_);
            // Under the bottom left bevel of a held stack's last block, the block's colour.
            if (canHaveSubstack1()) {
                // The same arm positions as in buildPath(); the two have to change together, or
                // the corners are painted in the wrong place.
                const qreal A1 = topH_ + substack1H_ - NotchDepth;
                const qreal A2 = A1 + DividerH + substack2H_ - NotchDepth;
                for (const auto& [held, A] : {std::pair{held1_, A1}, std::pair{held2_ && canHaveSubstack2(), A2}}) {
                    if (!held) continue;
                    const QPointF corner[] = {{qreal(SubstackInset), A - CornerInset}, {qreal(SubstackInset), A},
                                              {qreal(SubstackInset + CornerInset), A}};
                    g.drawPolygon(corner, 3);
                }
            }
            if (!band_.isEmpty()) {
                g.setBrush(rgb(0x8E2EC2));
                g.setPen(QPen(rgb(ProcedureColor), 1));
                g.drawPath(band_);
            }
            if (!arrow_.isEmpty()) {
                g.setPen(Qt::NoPen);
                QPainterPath shadow, light;
                // the two polygons of the arrow: shadow first, then light on top
                const auto polys = arrow_.toSubpathPolygons();
                if (polys.size() == 2) {
                    g.setBrush(rgb(0x000000, 0.3));
                    g.drawPolygon(polys[0]);
                    g.setBrush(rgb(0xFFFFFF, 0.9));
                    g.drawPolygon(polys[1]);
                }
            }
        }
    }
    // From here the image matches the fields again; update() then has Qt repaint the item with it.
    picture_ = pic;
    dirty_ = false;
    ++rasterCount_;
    update();
}

void BlockShape::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (picture_.isNull()) return;
    // The source is the whole image in pixels. Its size was rounded up, so 101 units at 1.5 pixels
    // each use 152 pixels, which are fitted back into 101 units.
    painter->drawImage(QRectF(0, 0, picW_, picH_), picture_, QRectF(QPointF(0, 0), picture_.size()));
}

// The rectangle counts as well as the path, so a point in the open mouth of a loop or between the
// bevels is a hit too.
bool BlockShape::hitsLocal(QPointF local) const { return path_.contains(local) || boundingRect().contains(local); }

void BlockShape::setGlow(bool on) {
    // Created when first switched on; switching off a glow that was never made does nothing.
    if (on && !glow_) glow_ = new BlockShapeGlow(this);
    // Put back as the first child if it has no parent yet or was moved elsewhere.
    if (glow_ && glow_->parentNode() != this) addChildAt(glow_, 0);
    if (glow_) glow_->setVisible(on);
}

bool BlockShape::glowing() const { return glow_ && glow_->isVisible(); }

// --- drop feedback ------------------------------------------------------------------------

void BlockShape::copyFeedback(const BlockShape& from, bool reporterFlag, bool isInsertion, qreal targetHeight,
                              bool fromHat, qreal fromDisplayHeight) {
    color = FeedbackColor;
    kind_ = from.kind_;
    w_ = from.w_;
    topH_ = from.topH_;
    substack1H_ = from.substack1H_;
    substack2H_ = from.substack2H_;
    if (!reporterFlag) {
        // A reporter's feedback keeps the copied outline unchanged. An insertion becomes a plain
        // command bar 10 drawing units high, whatever the target's kind.
        if (isInsertion) {
            kind_ = CmdShape;
            topH_ = 10;
        } else if (!from.canHaveSubstack1() && !fromHat) {
            // The outline adds its tab below topH_, so the tab is taken off the full height first:
            // 27 display units give 54 - 4 = 50. Hats and shapes with a mouth keep the copied top
            // height.
            topH_ = 2 * fromDisplayHeight - NotchDepth;
        }
        // A targetHeight of 0 keeps the mouth height copied from the target.
        if (!isInsertion && targetHeight != 0) substack1H_ = int(targetHeight - NotchDepth / 2.0);
    }
    mark();
    // Rendered at once, so the feedback has its new size as soon as the call returns.
    redraw();
}

void BlockShape::copyFeedbackShapeFrom(const BlockView* b, bool reporterFlag, bool isInsertion, qreal targetHeight) {
    // Without a target or its shape the feedback keeps its earlier look.
    if (!b || !b->baseShape()) return;
    copyFeedback(*b->baseShape(), reporterFlag, isInsertion, targetHeight, b->block() && b->block()->isHat,
                 b->blockHeight());
}

void BlockShape::copyFeedbackShapeFrom(const BlockArgView* a, bool reporterFlag, bool isInsertion, qreal targetHeight) {
    if (!a || !a->baseShape()) return;
    // A slot is never a hat, and its height comes from its shape rather than from a block.
    copyFeedback(*a->baseShape(), reporterFlag, isInsertion, targetHeight, false, a->baseShape()->displayHeight());
}
