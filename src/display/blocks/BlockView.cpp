/*
 * Keeps a tree of figures in step with a tree of program blocks and computes where everything in
 * it goes. `make` builds a figure, whose constructor makes itself the block's observer and builds
 * the figures inside and below it; later edits of the model arrive through the observer methods.
 * `relayout` starts from the script's top block: `layoutTree` sizes the rows, reporters before the
 * row that holds them, and `fixStackLayout` then fits the mouths to their stacks and hangs each
 * next block below the previous one. Positions found by layout are written back to the blocks' `x`
 * and `y`. Outlines measure in drawing units, twice the display units used here, hence the factors
 * of 2.
 */
#include "display/blocks/BlockView.h"

#include <QFontMetricsF>
#include <cmath>

#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/TouchManage.h"
#include "display/stage/AppFace.h"
#include "display/stage/Image.h"
#include "display/stage/TextField.h"
#include "program/Specs.h"
#include "display/Globals.h"

namespace {

constexpr qreal kLabelHeight = 25;

// The comparison is case-sensitive; only the hat is accepted in both cases. An unlisted type
// becomes a plain rectangle.
int shapeKindFor(const QString& type) {
    if (type == QLatin1String(" ") || type.isEmpty() || type == QLatin1String("w")) return BlockShape::CmdShape;
    if (type == QLatin1String("b")) return BlockShape::BooleanShape;
    if (type == QLatin1String("r")) return BlockShape::NumberShape;
    if (type == QLatin1String("h") || type == QLatin1String("H")) return BlockShape::HatShape;
    if (type == QLatin1String("c")) return BlockShape::LoopShape;
    if (type == QLatin1String("cf")) return BlockShape::FinalLoopShape;
    if (type == QLatin1String("e")) return BlockShape::IfElseShape;
    if (type == QLatin1String("f")) return BlockShape::FinalCmdShape;
    if (type == QLatin1String("o")) return BlockShape::CmdOutlineShape;
    if (type == QLatin1String("p")) return BlockShape::ProcHatShape;
    return BlockShape::RectShape;
}

TextFormat labelFormat() {
    TextFormat f;
    f.size = BlockView::labelTextSize();
    f.color = Qt::white;
    f.align = Qt::AlignLeft | Qt::AlignVCenter;
    return f;
}

TextField* makeLabel(const QString& text) {
    // The field is made as wide as its text, so it needs neither wrapping nor shrinking. Font size
    // and width are taken at this moment: a later `setFonts` reaches a row's labels when its items
    // are rebuilt.
    auto* t = new TextField(BlockView::labelWidth(text), kLabelHeight, text, labelFormat());
    t->setWordWrap(false);
    t->setAutoScale(false);
    t->setTouchable(false);
    return t;
}

qreal itemWidth(Node* n) {
    if (auto* a = qobject_cast<BlockArgView*>(n)) return a->slotWidth();
    if (auto* b = qobject_cast<BlockView*>(n)) return b->blockWidth();
    if (auto* t = qobject_cast<TextField*>(n)) return t->boundingRect().width();
    return n->width();
}

// The displayed height of a stack: from its top block's top to the bottom of its last block.
qreal chainHeight(Block* top) {
    // `offset` is where the current block starts and `bottom` where it ends. They are kept apart
    // because the next block's start need not be this block's bottom. Two blocks 30 high with the
    // next one starting at 28 give 28 + 30 = 58, not 60. A null `top` gives 0.
    qreal offset = 0, bottom = 0;
    for (Block* c = top; c; c = c->nextBlock()) {
        BlockView* v = BlockView::make(c);
        bottom = offset + v->blockHeight();
        offset += v->baseShape()->nextBlockY();
    }
    return bottom;
}

qreal itemHeight(Node* n) {
    if (auto* a = qobject_cast<BlockArgView*>(n)) return a->slotHeight();
    if (auto* b = qobject_cast<BlockView*>(n)) return b->blockHeight();
    if (auto* t = qobject_cast<TextField*>(n)) return t->boundingRect().height();
    return n->height();
}

}  // namespace

void BlockView::setFonts(qreal labelSize, qreal argSize, qreal vOffset) {
    labelSize_ = labelSize;
    argSize_ = argSize;
    vOffset_ = vOffset;
}

qreal BlockView::labelWidth(const QString& text) {
    // The font is kept between calls and made again only when the label size or the font family
    // changes. A text 41.3 wide yields 42 + 4 = 46.
    static QFont font;
    static qreal size = -1;
    static QString family;
    if (size != labelSize_ || family != AppFace::family()) {
        font = AppFace::font(labelSize_);
        size = labelSize_;
        family = AppFace::family();
    }
    // A small gutter each side, as text fields that size to their text keep.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 4;
}

BlockView* BlockView::of(const Block* b) { return b ? dynamic_cast<BlockView*>(b->observer()) : nullptr; }

BlockView* BlockView::make(Block* b) {
    // An existing figure is returned as it is, so callers may use `make` freely as a lookup that
    // cannot fail for a block that is shown.
    if (!b) return nullptr;
    if (BlockView* v = of(b)) return v;
    return b->headless() ? nullptr : new BlockView(b);
}

BlockView::BlockView(Block* block) : block_(block) {
    // Done before any child figure is built, so that from here on `make` finds this figure for the
    // block instead of building a second one.
    block_->setObserver(this);
    // A block is a touch target of its own (no slot of another block reaches over it), though
    // it reaches no further than its outline.
    setMinTouchSize(kFingerSize);
    const QString& t = block_->type;
    shape_ = new BlockShape(shapeKindFor(t), block_->color(), false, this);
    shape_->setHasLoopArrow(block_->hasLoopArrow());
    if (t == QLatin1String("b")) {
        indentLeft_ = indentRight_ = 15;
    } else if (t == QLatin1String("r")) {
        indentLeft_ = 6;
        indentRight_ = 4;
    } else if (t == QLatin1String("f")) {
        indentTop_ = 5;
    } else if (t == QLatin1String("o")) {
        indentTop_ = 3;
    }
    // Comes after the indents by type because it replaces all four of them.
    if (block_->isProcDef()) {
        indentTop_ = 20;
        indentBottom_ = indentLeft_ = indentRight_ = 5;
    }
    if (!block_->elseLabel().isEmpty()) {
        elseLabel_ = makeLabel(block_->elseLabel());
        addChild(elseLabel_);
    }
    setXY(block_->x, block_->y);
    rebuildItems();
    for (Block* b : {block_->subStack1(), block_->subStack2(), block_->nextBlock()})
        if (b) addChild(make(b));
    runFeedbackChanged();
    TouchManage::getInstance().registerBlock(this);
    // Inner figures are built while their parent's constructor runs, so only the top block starts
    // a layout, once the whole tree stands.
    if (!block_->parentBlock()) relayout();
}

BlockView::~BlockView() {
    TouchManage::getInstance().unregisterBlock(this);
    // A block deleting its figure lets go of it first, so only a figure destroyed from outside
    // still finds itself there.
    if (block_ && block_->observer() == this) {
        // Cleared before the delete below: a block deletes the figure it still has, which would
        // destroy this one a second time.
        block_->setObserver(nullptr);
        // A top block goes with its figure; an inner one belongs to its parent block.
        if (!block_->parentBlock()) delete block_;
    }
}

qreal BlockView::blockWidth() const { return shape_->w() / 2; }
qreal BlockView::blockHeight() const {
    // The height is that of the picture, which exists only after rasterising, so asking for it may
    // redraw the outline. The width comes straight from the outline's stored value and needs no
    // redraw.
    if (shape_->needsRedraw()) shape_->redraw();
    return shape_->displayHeight();
}
qreal BlockView::substack1y() const { return shape_->substack1y(); }
qreal BlockView::stackHeight() const { return chainHeight(block_); }

QList<Node*> BlockView::itemNodes() const {
    QList<Node*> out;
    // Entries whose figure is gone stay in the list as nulls, so indexes still match the model's
    // items.
    for (const QPointer<Node>& n : items_) out << n.data();
    return out;
}

void BlockView::rebuildItems() {
    for (Node* n : std::as_const(items_)) {
        if (!n) continue;
        // Figures of slots and reporters belong to their model objects and are only taken out, to
        // be found again by `make` below. They may already have moved to another parent, hence the
        // test. Labels and icons have no other owner and are deleted.
        if (qobject_cast<BlockArgView*>(n) || qobject_cast<BlockView*>(n)) {
            if (n->parentNode() == this) removeChild(n);
        } else {
            delete n;
        }
    }
    items_.clear();
    for (const Block::Item& item : block_->labelsAndArgs()) {
        Node* n = nullptr;
        switch (item.kind) {
        case Block::Item::Label: n = makeLabel(item.text); break;
        case Block::Item::Icon: {
            Image* icon = Globals::GetSwf(QStringLiteral("UI")) ? IconNamed(item.text) : nullptr;
            // Blocks live in display units; whoever shows them applies the display scale once.
            if (icon && Globals::scale > 0) icon->setScales(icon->scaleX() / Globals::scale, icon->scaleY() / Globals::scale);
            // An empty picture stands in for a missing one, so that `items_` keeps one entry per
            // model item.
            n = icon ? icon : new Image;
            n->setTouchable(false);
            break;
        }
        case Block::Item::Slot: n = BlockArgView::make(item.slot); break;
        case Block::Item::Reporter: n = make(item.block); break;
        }
        // Appended first, so the index below works out as the number of items so far: the first
        // item becomes child 1, just above the outline, or child 2 when the else label takes place
        // 1.
        items_ << n;
        // Items sit above the outline and below the attached stacks.
        addChildAt(n, 1 + int(items_.size()) - 1 + (elseLabel_ ? 1 : 0));
        // Items rebuilt after `removeTouch` must stay untouchable too.
        if (!touchable_) n->setTouchable(false);
    }
}

void BlockView::adoptChild(Block* child) {
    BlockView* v = make(child);
    if (v->parentNode() != this) addChild(v);
}

void BlockView::detachedFromParent() {
    // Leaves only another block's figure. One that already sits on a pane stays there.
    if (parentNode() && qobject_cast<BlockView*>(parentNode())) removeFromParent();
}

void BlockView::placeBeside(Block* b) {
    BlockView* v = make(b);
    // The other figure joins this one's parent first, because the block's `x` and `y` are then
    // applied as coordinates in that parent.
    if (parentNode() && v->parentNode() != parentNode()) parentNode()->addChild(v);
    v->setXY(b->x, b->y);
}

std::optional<QPointF> BlockView::looseSpot(const Block* old, const Node* pane) const {
    const BlockView* v = of(old);
    if (!v || !pane) return std::nullopt;
    // The owning block: the nearest enclosing block that is not a reporter.
    const BlockView* owner = this;
    while (owner->block_->isReporter && of(owner->block_->parentBlock())) owner = of(owner->block_->parentBlock());
    // Five units to the right of the owner and centred on its height: a reporter 20 high beside an
    // owner 40 high starts 10 below the owner's top. A reporter taller than the owner starts above
    // it.
    const QPointF at(owner->blockWidth() + 5, (owner->blockHeight() - v->blockHeight()) / 2);
    return pane->globalToLocal(owner->localToGlobal(at));
}

void BlockView::setLoose(Block* old) {
    if (BlockView* v = of(old)) v->removeFromParent();
}

void BlockView::runFeedbackChanged() { shape_->setGlow(block_->runFeedback()); }

void BlockView::moveTo(qreal nx, qreal ny) {
    block_->x = nx;
    block_->y = ny;
    setXY(nx, ny);
}

bool BlockView::isInPalette() const {
    // The palette is recognised by a dynamic property on any ancestor, so blocks nested inside a
    // palette block count as well.
    for (const Node* n = parentNode(); n; n = n->parentNode())
        if (n->property("isBlockPalette").toBool()) return true;
    return false;
}

BlockView* BlockView::objToGrab() {
    // The original stays where it is. The copy's figure has no parent node yet, so the caller has
    // to place it.
    if (isInPalette() || block_->isEmbeddedParameter()) {
        Block* copy = block_->duplicate(false, false);
        return make(copy);
    }
    return this;
}

void BlockView::removeTouch() {
    // Remembered for `rebuildItems`. The call then spreads to the row's items, both mouths and the
    // next block, which covers everything below this figure.
    touchable_ = false;
    TouchManage::getInstance().unregisterBlock(this);
    setTouchable(false);
    for (Node* n : itemNodes()) {
        if (!n) continue;
        if (auto* a = qobject_cast<BlockArgView*>(n)) a->removeTouch();
        else if (auto* b = qobject_cast<BlockView*>(n)) b->removeTouch();
        else n->setTouchable(false);
    }
    for (Block* b : {block_->subStack1(), block_->subStack2(), block_->nextBlock()})
        if (BlockView* v = of(b)) v->removeTouch();
}

// --- layout -------------------------------------------------------------------------------

qreal BlockView::adjustment(Node* item) const {
    // How far an item may move into the end of the outline when it has a matching shape. A Boolean
    // inside a Boolean starts at 15 - 4 = 11 instead of 15, and the outline ends 4 earlier if the
    // last item is a Boolean too.
    QString itemType;
    if (auto* a = qobject_cast<BlockArgView*>(item)) itemType = a->arg()->type;
    else if (auto* b = qobject_cast<BlockView*>(item)) itemType = b->block()->type;
    else return 0;
    const QString& t = block_->type;
    if (t == QLatin1String("b") && itemType == QLatin1String("b")) return 4;
    if (t == QLatin1String("r") &&
        (itemType == QLatin1String("r") || itemType == QLatin1String("d") || itemType == QLatin1String("n")))
        return 2;
    return 0;
}

void BlockView::fixArgLayout() {
    // Two ways the row can be out of date: the number of items has changed, or a figure was
    // destroyed with its slot, which leaves a null at an unchanged count. Both must be settled
    // before the loops below, which use the items without testing them.
    if (items_.size() != block_->labelsAndArgs().size()) rebuildItems();
    bool stale = false;
    for (const QPointer<Node>& n : std::as_const(items_)) stale = stale || !n;
    if (stale) rebuildItems();
    qreal x = indentLeft_ - (items_.isEmpty() ? 0 : adjustment(items_.first()));
    int tallest = 0;
    for (int i = 0; i < items_.size(); ++i) {
        Node* item = items_[i];
        const bool icon = block_->labelsAndArgs()[i].kind == Block::Item::Icon;
        const bool label = block_->labelsAndArgs()[i].kind == Block::Item::Label;
        // Something other than a label in second place starts no further left than 30. After a
        // first label 14 wide in a command, x would be 4 + 14 + 2 = 20 and is raised to 30.
        if (i == 1 && !label) x = std::max<qreal>(x, 30);
        if (icon) x += 3;
        item->setX(x);
        if (auto* b = qobject_cast<BlockView*>(item)) b->block_->x = x;
        tallest = std::max(tallest, int(itemHeight(item)));
        x += itemWidth(item) + 2;
        if (icon) x += 3;
        // Rounded down so that the next item starts at a whole unit.
        x = std::floor(x);
    }
    if (!items_.isEmpty()) x -= adjustment(items_.last());
    // A second pass, because centring needs the tallest item of the whole row. With a tallest item
    // of 30, a label 25 high in a plain command gets y = 2 + 2.5, plus the class-wide offset.
    for (int i = 0; i < items_.size(); ++i) {
        Node* item = items_[i];
        qreal y = indentTop_ + (tallest - itemHeight(item)) / 2 + vOffset_;
        if (auto* a = qobject_cast<BlockArgView*>(item)) {
            if (a->arg()->numberType == BlockArg::NT_NOT_NUMBER) y += 1;
            // Slots of this type ignore the centring and the offset. In a procedure definition
            // they sit at (20 + 5) / 2 = 12.5.
            if (a->arg()->type == QLatin1String("p")) y = (indentTop_ + indentBottom_) / 2.0;
        }
        item->setY(y);
        if (auto* b = qobject_cast<BlockView*>(item)) b->block_->y = y;
    }
    const QString& t = block_->type;
    // Minimum widths, applied before the right indent is added: a short command comes out 36 + 3 =
    // 39 wide, a hat or C block 83.
    if (t == QLatin1String(" ") || t.isEmpty() || t == QLatin1String("o")) x = std::max<qreal>(x, 36);
    if (t == QLatin1String("c") || t == QLatin1String("cf") || t == QLatin1String("e") || t == QLatin1String("h"))
        x = std::max<qreal>(x, 80);
    if (elseLabel_) x = std::max<qreal>(x, indentLeft_ + itemWidth(elseLabel_) + 2);
    shape_->setWidthAndTopHeight(x + indentRight_, indentTop_ + tallest + indentBottom_);
    // The row's height decides where the first mouth begins, so the stacks in the mouths have to
    // be placed again.
    if (t == QLatin1String("c") || t == QLatin1String("e")) fixStackLayout();
    shape_->redraw();
    placeElseLabel();
    block_->collectArgs();
}

void BlockView::placeElseLabel() {
    // 25 is the label's height, so before the offset its lower edge meets the top of the second
    // mouth. That spot depends on the first mouth's height, so whatever changes the height calls
    // this again.
    if (elseLabel_) elseLabel_->setXY(4, shape_->substack2y() - 25 + vOffset_);
}

void BlockView::fixExpressionLayout() {
    // Works outwards, since a reporter's new size changes the row that holds it. It ends with the
    // first block that is not a reporter, or with a reporter whose parent has no figure.
    BlockView* v = this;
    while (v->block_->isReporter) {
        v->fixArgLayout();
        Block* p = v->block_->parentBlock();
        if (!of(p)) return;
        v = of(p);
    }
    v->fixArgLayout();
}

void BlockView::fixStackLayout() {
    // Walks down the chain in a loop and goes into the mouths by recursion. A stack inside a mouth
    // is finished before it is measured, because its own mouths decide how tall it is.
    for (Block* b = block_; b; b = b->nextBlock()) {
        BlockView* v = make(b);
        BlockShape* s = v->shape_;
        if (s->canHaveSubstack1()) {
            // Half the minimum is asked for an empty mouth; the setter raises it to
            // `EmptySubstackH`.
            int h1 = BlockShape::EmptySubstackH / 2;
            if (Block* sub = b->subStack1()) {
                BlockView* sv = make(sub);
                sv->fixStackLayout();
                sv->setXY(BlockShape::SubstackInset / 2, s->substack1y());
                sub->x = sv->x();
                sub->y = sv->y();
                // Doubled into drawing units. A stack 58 high gives 116, or 118 when its last
                // block is terminal.
                h1 = int(2 * chainHeight(sub)) + (sub->bottomBlock()->isTerminal ? 2 : 0);
            }
            s->setSubstack1Height(h1);
            if (s->canHaveSubstack2()) {
                // Must follow the setting of the first mouth's height, because `substack2y`
                // depends on it.
                int h2 = BlockShape::EmptySubstackH / 2;
                if (Block* sub = b->subStack2()) {
                    BlockView* sv = make(sub);
                    sv->fixStackLayout();
                    sv->setXY(BlockShape::SubstackInset / 2, s->substack2y());
                    sub->x = sv->x();
                    sub->y = sv->y();
                    h2 = int(2 * chainHeight(sub)) + (sub->bottomBlock()->isTerminal ? 2 : 0);
                }
                s->setSubstack2Height(h2);
            }
            s->setMouthsHeld(b->subStack1() != nullptr, s->canHaveSubstack2() && b->subStack2() != nullptr);
            s->redraw();
            v->placeElseLabel();
        }
        // The next block's figure is a child of this one, so x is 0 and y counts from this block's
        // top. Moving the top block therefore carries the whole chain along.
        if (Block* n = b->nextBlock()) {
            BlockView* nv = make(n);
            s->redraw();
            nv->setXY(0, s->nextBlockY());
            n->x = 0;
            n->y = nv->y();
        }
    }
}

// Takes drawing units. Only the outline, the else label and the next figure move; the blocks' own
// positions stay untouched, and the next `fixStackLayout` sets the mouth to its real content
// again.
void BlockView::previewSubstack1Height(int h) {
    shape_->setSubstack1Height(h);
    shape_->redraw();
    placeElseLabel();
    if (Block* n = block_->nextBlock())
        if (BlockView* nv = of(n)) nv->setXY(0, shape_->nextBlockY());
}

void BlockView::layoutTree() {
    // Reporters come first because the row reads their finished sizes. The stacks follow only
    // after the row, so mouth heights are not final when this returns.
    for (const Block::Item& item : block_->labelsAndArgs())
        if (item.block) make(item.block)->layoutTree();
    fixArgLayout();
    for (Block* b : {block_->subStack1(), block_->subStack2(), block_->nextBlock()})
        if (b) make(b)->layoutTree();
}

void BlockView::relayout() {
    Block* top = block_->topBlock();
    BlockView* tv = make(top);
    // The flag sits on the top figure, so a call from any block of the script during the pass
    // returns at once instead of starting another.
    if (tv->inLayout_) return;
    tv->inLayout_ = true;
    tv->layoutTree();
    // Needed even though `fixArgLayout` may have placed stacks already: at that point the rows
    // inside the mouths had not been laid out yet.
    tv->fixStackLayout();
    tv->inLayout_ = false;
}

Image* BlockView::IconNamed(const QString& name) {
    const QString symbol = Specs::iconSymbol(name);
    return symbol.isEmpty() ? nullptr : Globals::getImage(QStringLiteral("UI"), symbol);
}
