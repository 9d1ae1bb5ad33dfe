/*
 * Keeps a program's top-level stacks as figures on the scrolled content and does the canvas side
 * of a drag. prepareToDrag collects the places where the carried stack could go, updateFeedbackFor
 * picks the nearest one and outlines it, handleDrop joins the stack there or leaves it loose, and
 * draggingDone clears up. They must run in that order, as the targets hold bare block pointers and
 * points measured before the drop. The children of the content decide which stacks exist and in
 * what order; saveScripts copies that list into the program.
 */
#include "display/blocks/ScriptsPanel.h"

#include <algorithm>
#include <cmath>

#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/BlockView.h"
#include "program/ProgramObj.h"

namespace {

// Menus a reporter may be dropped into; no template of ours has one, so reporters never go there.
bool menuTakesReporters(const QString& menu) {
    static const QStringList menus = {"broadcast", "costume",       "backdrop",      "scene",   "sound",
                                      "spriteOnly", "spriteOrMouse", "location",      "spriteOrStage", "touching"};
    return menus.contains(menu);
}

}  // namespace

ScriptsPanel::ScriptsPanel(qreal viewWidth, qreal viewHeight, Node* parent) : ScrollView(viewWidth, viewHeight, parent) {
    setContentMargin(40);
    addEventListener(SCROLL_COMPLETE, [this](Event&) {
        recordedScroll_ = QPointF(horizontalScrollPosition(), verticalScrollPosition());
    });
}

void ScriptsPanel::setBaseScale(qreal scale) {
    baseScale_ = scale;
    content()->setScaleXY(baseScale_ * zoomFactor());
}

void ScriptsPanel::setZoom(int percent) {
    percent = std::clamp(percent, kZoomMin, kZoomMax);
    if (percent == zoom_) return;
    // For example, in a view 800 wide scrolled to 100, the middle is at 500; going from 100% to
    // 200% moves it to 1000, so the new scroll offset is 1000 - 400 = 600.
    const qreal ratio = qreal(percent) / zoom_;
    const QSizeF view = viewSize();
    const QPointF middle(horizontalScrollPosition() + view.width() / 2, verticalScrollPosition() + view.height() / 2);
    // Set before the content is scaled, because zoomFactor reads it.
    zoom_ = percent;
    content()->setScaleXY(baseScale_ * zoomFactor());
    // Zooming out near the start would give a negative offset: from 0 at 100% to 50%, the middle
    // goes from 400 to 200 and the offset would be -200, so it stops at 0.
    setScrollPosition(std::max<qreal>(0, middle.x() * ratio - view.width() / 2),
                      std::max<qreal>(0, middle.y() * ratio - view.height() / 2));
    recordedScroll_ = QPointF(horizontalScrollPosition(), verticalScrollPosition());
}

BlockShape* ScriptsPanel::feedbackShape() const { return feedback_.data(); }

QList<BlockView*> ScriptsPanel::topViews() const {
    QList<BlockView*> out;
    for (Node* c : content()->children())
        if (auto* v = qobject_cast<BlockView*>(c)) out << v;
    return out;
}

// Goes through global coordinates, so it works for a figure at any depth and at any zoom or scroll
// offset.
QPointF ScriptsPanel::toDrag(const Node* from, QPointF local) const {
    const Node* space = dragSpace_ ? dragSpace_ : this;
    return space->globalToLocal(from->localToGlobal(local));
}

qreal ScriptsPanel::stackHeight(Block* top) const { return BlockView::make(top)->stackHeight(); }

// --- showing a program ----------------------------------------------------------------------

void ScriptsPanel::viewScriptsFor(ProgramObj* obj) {
    const QList<Block*> keep = obj ? obj->scripts : QList<Block*>();
    // Walks a copy of the child list, since the loop removes and deletes children.
    for (Node* c : QList<Node*>(content()->children())) {
        auto* v = qobject_cast<BlockView*>(c);
        // Blocks the new program lists are only detached. Showing the same program again would
        // otherwise delete the very scripts that are put back below.
        if (v && keep.contains(v->block())) {
            content()->removeChild(v);
            continue;
        }
        delete c;  // a top block goes with its figure; the feedback outline is made again
    }
    feedback_ = nullptr;
    // The old targets may point to blocks deleted just above.
    targets_.clear();
    nearest_.reset();
    viewedObj = obj;
    nextID = 1;
    if (!obj) return;
    for (Block* top : obj->scripts) {
        if (!top) continue;
        BlockView* v = BlockView::make(top);
        content()->addChild(v);
        v->setScaleXY(1);
        v->moveTo(top->x, top->y);
        v->relayout();
    }
    // Leaves nextID one past the last number given, which is where handleDrop goes on: after 12
    // blocks it is 13.
    obj->allBlocksDo([this](Block* b) { b->ID = nextID++; });
    setScrollPosition(horizontalScrollPosition(), verticalScrollPosition());
}

void ScriptsPanel::saveScripts(bool saveNeeded) {
    if (!viewedObj) return;
    QList<Block*> scripts;
    for (BlockView* v : topViews()) scripts << v->block();
    // The list is replaced as a whole and names top blocks only; nested and following blocks are
    // reached through them. A stack held on the drag layer is not a child of the content, so
    // saving during a drag would leave it out.
    viewedObj->scripts = scripts;
    if (saveNeeded && onSaveNeeded) onSaveNeeded();
}

void ScriptsPanel::cleanUp() {
    QList<BlockView*> tops = topViews();
    // Only this copy is sorted: by y, then by x for equal heights on the canvas. The stacking
    // order of the figures, and so the order of the saved scripts, stays as it was.
    std::stable_sort(tops.begin(), tops.end(), [](const BlockView* a, const BlockView* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    qreal y = kCleanUpGap;
    for (BlockView* v : tops) {
        v->moveTo(kCleanUpLeft, y);
        // Rounded up so the gap never shrinks: a figure 50.3 high at 20 puts the next one at 20 +
        // 51 + 20 = 91.
        y += std::ceil(v->height()) + kCleanUpGap;
    }
    saveScripts();
}

void ScriptsPanel::recoverBlocks(ProgramObj* obj) {
    if (obj) obj->allBlocksDo([](Block* b) { b->requestState = 0; });
}

// --- what an edit history puts back ---------------------------------------------------------

QList<Block*> ScriptsPanel::topBlocks() const {
    QList<Block*> out;
    for (Node* c : content()->children())
        if (auto* v = qobject_cast<BlockView*>(c)) out << v->block();
    return out;
}

// The figure goes on top of the others; setOrder brings it to its old place. Neither the block's
// number nor the program's script list is touched here.
void ScriptsPanel::placeTop(Block* b, double x, double y) {
    BlockView* v = BlockView::make(b);
    if (!v) return;
    content()->addChild(v);
    v->setScaleXY(1);
    v->moveTo(x, y);
    v->relayout();
}

void ScriptsPanel::moveTop(Block* b, double x, double y) {
    if (BlockView* v = BlockView::of(b)) v->moveTo(x, y);
}

void ScriptsPanel::takeOff(Block* b) {
    // A block that now sits inside another stack has a different parent and is left alone. The
    // figure is detached, not deleted.
    if (BlockView* v = BlockView::of(b); v && v->parentNode() == content()) content()->removeChild(v);
}

void ScriptsPanel::setOrder(const QList<Block*>& tops) {
    // Only the figures out of place move: undoing one drag restacks one stack.
    QList<BlockView*> shown = topViews();
    for (int i = 0; i < tops.size(); ++i) {
        // With A, B, C shown and C, A, B wanted, C moves before A in the first round and the other
        // two already match.
        if (i < shown.size() && shown[i]->block() == tops[i]) continue;
        BlockView* v = BlockView::of(tops[i]);
        if (!v || v->parentNode() != content()) continue;
        // The position comes from the child list, not from i, because the content can also hold
        // the feedback outline, which topViews does not count.
        content()->addChildAt(v, i < shown.size() ? content()->getChildIndex(shown[i]) : content()->numChildren());
        shown = topViews();
    }
}

void ScriptsPanel::release(Block* top) {
    if (onRelease) onRelease(top);
    else delete top;
}

// --- drop targets ---------------------------------------------------------------------------

void ScriptsPanel::prepareToDrag(BlockView* b) {
    // The carried stack must be off the canvas by now, or its own blocks would be offered as
    // targets.
    targets_.clear();
    nearest_.reset();
    shownFor_ = nullptr;
    // These values match no real kind or height, so the first feedback and the first mouth preview
    // of a drag are always drawn.
    shownKind_ = -1;
    previewH_ = -1;
    Block* carried = b->block();
    // Nothing can follow a terminal block, so a stack ending in one cannot go above another stack.
    const bool endsFinal = carried->bottomBlock()->isTerminal;
    // A block whose first mouth is still empty can close around an existing stack.
    const bool canWrap = carried->canHaveSubstack1() && !carried->subStack1();
    const qreal carriedHeight = stackHeight(carried);
    for (BlockView* tv : topViews()) {
        Block* t = tv->block();
        if (carried->isReporter) {
            addReporterTargets(t);
        } else if (!t->isReporter) {
            if (!endsFinal && !t->isHat)
                targets_ << DropTarget{toDrag(tv, QPointF(0, -(carriedHeight - 2))), t, nullptr, nullptr, INSERT_ABOVE};
            if (canWrap && !t->isHat)
                targets_ << DropTarget{toDrag(tv, QPointF(-15, -(b->substack1y() - 2))), t, nullptr, nullptr, INSERT_WRAP};
            // A hat starts a script, so it gets no place below a block or inside a mouth. A stack
            // with a terminal end may only go where nothing follows, unless its empty mouth can
            // take in what follows.
            if (!carried->isHat) addCommandTargets(t, endsFinal && !canWrap);
        }
    }
    if (!feedback_) {
        feedback_ = new BlockShape(BlockShape::CmdShape, 0xFFFFFF, false);
        feedback_->setWidthAndTopHeight(10, 10, true);
        feedback_->setTouchable(false);
    }
    feedback_->setVisible(false);
    content()->addChild(feedback_);
}

void ScriptsPanel::addCommandTargets(Block* top, bool onlyOpenEnds) {
    for (Block* x = top; x; x = x->nextBlock()) {
        BlockView* v = BlockView::make(x);
        BlockShape* s = v->baseShape();
        // With onlyOpenEnds, a chain A, B offers the place below B but not the one between A and
        // B.
        if (!x->isTerminal && (!onlyOpenEnds || !x->nextBlock()))
            targets_ << DropTarget{toDrag(v, QPointF(0, s->nextBlockY() - 3)), x, nullptr, nullptr, INSERT_NORMAL};
        if (x->canHaveSubstack1() && (!onlyOpenEnds || !x->subStack1()))
            targets_ << DropTarget{toDrag(v, QPointF(15, s->substack1y())), x, nullptr, nullptr, INSERT_SUB1};
        if (x->canHaveSubstack2() && (!onlyOpenEnds || !x->subStack2()))
            targets_ << DropTarget{toDrag(v, QPointF(15, s->substack2y())), x, nullptr, nullptr, INSERT_SUB2};
        // Occupied mouths are searched in either case, as the chain inside may have open ends of
        // its own.
        if (x->subStack1()) addCommandTargets(x->subStack1(), onlyOpenEnds);
        if (x->subStack2()) addCommandTargets(x->subStack2(), onlyOpenEnds);
    }
}

void ScriptsPanel::addReporterTargets(Block* top) {
    for (Block* x = top; x; x = x->nextBlock()) {
        for (const Block::Arg& a : x->args()) {
            Node* n = a.block ? static_cast<Node*>(BlockView::make(a.block))
                              : static_cast<Node*>(BlockArgView::of(a.slot));
            if (!n) continue;
            // For a slot in use the target is the reporter in it, otherwise the slot itself; x is
            // kept as the block whose argument will be replaced.
            targets_ << DropTarget{toDrag(n, QPointF(0, 0)), a.block, a.slot, x, INSERT_NORMAL};
            // The arguments of a nested reporter are places too, so a drop can replace the whole
            // reporter or only a part of it.
            if (a.block) addReporterTargets(a.block);
        }
        if (x->subStack1()) addReporterTargets(x->subStack1());
        if (x->subStack2()) addReporterTargets(x->subStack2());
    }
}

bool ScriptsPanel::dropCompatible(const Block* b, const DropTarget& t) const {
    // Places for command stacks were already sorted out in prepareToDrag.
    if (!b->isReporter) return true;
    if (t.block && (t.block->isEmbeddedInProcHat() || t.block->isEmbeddedParameter())) return false;
    QString kind;
    if (t.slot) kind = t.slot->type;
    else if (t.block && t.owner) kind = t.owner->argType(t.block).mid(1);
    // A menu takes a reporter only while its slot is still in place, only if the menu is on the
    // list, and never in a hat.
    if (kind == QLatin1String("m")) {
        if (t.owner && t.owner->type == QLatin1String("h")) return false;
        return t.slot && menuTakesReporters(t.slot->menuName);
    }
    // A boolean place takes boolean reporters only; the remaining places take any reporter,
    // boolean ones included.
    if (kind == QLatin1String("b")) return b->type == QLatin1String("b");
    return true;
}

// --- feedback -------------------------------------------------------------------------------

void ScriptsPanel::updateFeedbackFor(BlockView* b) {
    Block* carried = b->block();
    // Past the left edge of the drag space nothing snaps, so a drop there leaves the stack loose.
    if (b->x() < 0) {
        nearest_.reset();
        if (feedback_) feedback_->setVisible(false);
        shownFor_ = nullptr;
        return;
    }
    const qreal threshold = carried->isReporter ? 15 : 30;
    qreal best = 100000;
    nearest_.reset();
    for (const DropTarget& t : std::as_const(targets_)) {
        // Sideways distance counts half. At 100%, 20 across and 10 down give 10 + 10 = 20: near
        // enough for a stack (30) but not for a reporter (15). At 200% the same offset counts as
        // 10.
        const qreal dist = (std::abs((b->x() - t.point.x()) / 2) + std::abs(b->y() - t.point.y())) / zoomFactor();
        if (dist < best && dist < threshold && dropCompatible(carried, t)) {
            nearest_ = t;
            // Rounding down favours the target found first: after one at 7.8, a later one must be
            // closer than 7 to replace it.
            best = std::floor(dist);
        }
    }
    if (nearest_ && !(best < threshold)) nearest_.reset();
    showFeedback(b);

    if (carried->canHaveSubstack1() && !carried->subStack1()) {
        qreal h = 16;
        // Finds the stack that the drop would put into the carried block's mouth. Going above a
        // stack encloses nothing, so the mouth keeps its empty size.
        if (nearest_) {
            Block* wrapped = nullptr;
            switch (nearest_->kind) {
            case INSERT_NORMAL: wrapped = nearest_->block->nextBlock(); break;
            case INSERT_WRAP: wrapped = nearest_->block; break;
            case INSERT_SUB1: wrapped = nearest_->block->subStack1(); break;
            case INSERT_SUB2: wrapped = nearest_->block->subStack2(); break;
            default: break;
            }
            // The 2 units are the overlap at the lower joint, which a terminal block lacks. A
            // stack 52 high that can be continued gives 50, or 100 drawing units.
            if (wrapped) h = stackHeight(wrapped) - (wrapped->bottomBlock()->isTerminal ? 0 : 2);
        }
        // The outline takes drawing units (twice display units): the preview opens the mouth as
        // far as the drop will.
        const int drawH = std::max(BlockShape::EmptySubstackH, int(2 * h));
        if (drawH != previewH_) {
            previewH_ = drawH;
            b->previewSubstack1Height(drawH);
        }
    }
}

void ScriptsPanel::showFeedback(BlockView* b) {
    if (!feedback_) return;
    if (!nearest_) {
        feedback_->setVisible(false);
        shownFor_ = nullptr;
        return;
    }
    const DropTarget& t = *nearest_;
    const Node* space = dragSpace_ ? dragSpace_ : this;
    // The outline lies on the content while the point is in drag coordinates, so it is converted
    // on every call; only redrawing the shape is skipped for an unchanged target.
    feedback_->setPos(content()->globalToLocal(space->localToGlobal(t.point)));
    feedback_->setVisible(true);
    const void* what = t.slot ? static_cast<const void*>(t.slot) : static_cast<const void*>(t.block);
    // The kind is compared too, because one block can be a target below itself and in each of its
    // mouths.
    if (what == shownFor_ && t.kind == shownKind_) return;
    shownFor_ = what;
    shownKind_ = t.kind;
    // For a reporter the outline takes the shape of what will be replaced; for a stack it takes
    // the shape of the carried block.
    if (b->block()->isReporter) {
        if (BlockView* target = BlockView::of(t.block)) feedback_->copyFeedbackShapeFrom(target, true);
        else if (BlockArgView* slot = BlockArgView::of(t.slot)) feedback_->copyFeedbackShapeFrom(slot, true);
    } else if (t.kind == INSERT_ABOVE) {
        feedback_->copyFeedbackShapeFrom(b, false, false);
    } else if (t.kind == INSERT_WRAP) {
        feedback_->copyFeedbackShapeFrom(b, false, false, 2 * stackHeight(t.block));
    } else {
        feedback_->copyFeedbackShapeFrom(b, false, true);
    }
}

void ScriptsPanel::draggingDone() {
    if (feedback_) feedback_->setVisible(false);
    forgetTargets();
}

void ScriptsPanel::forgetTargets() {
    targets_.clear();
    nearest_.reset();
    shownFor_ = nullptr;
    shownKind_ = -1;
    previewH_ = -1;
}

void ScriptsPanel::resetBeginBlock(BlockView* b) {
    // In screen display units, as the hat is held: the same place on the screen at every zoom.
    const qreal canvasWidth = viewSize().width() / baseScale_;
    b->moveTo(std::floor((canvasWidth - b->width()) / 2), b->y());
}

// --- dropping -------------------------------------------------------------------------------

void ScriptsPanel::replaceReporter(Block* owner, Block* old, Block* b) {
    // Measured before the swap: the owner's figure still shows the old reporter.
    const BlockView* ov = BlockView::of(owner);
    const std::optional<QPointF> spot = ov ? ov->looseSpot(old, content()) : std::nullopt;
    if (!owner->replaceArgWithBlock(old, b) || !spot) return;
    BlockView* v = BlockView::of(old);
    // The reporter pushed out becomes a child of the content, so saveScripts will list it as a top
    // block.
    content()->addChild(v);
    v->moveTo(spot->x(), spot->y());
}

bool ScriptsPanel::handleDrop(BlockView* obj) {
    if (!obj) return false;
    Block* b = obj->block();
    // Read before the figure changes parent, because its position is relative to the drag layer.
    const QPointF global = obj->parentNode() ? obj->parentNode()->localToGlobal(obj->pos()) : obj->pos();
    const QPointF inView = globalToLocal(global);
    const qreal k = content()->scaleX() > 0 ? content()->scaleX() : 1;
    // Turns view units into content units and adds the scroll offset: at scale 2, x 100 in a view
    // scrolled by 60 gives 50 + 30 = 80. The minimum of 5 keeps a block let go beyond the left or
    // top edge in sight: x -40 gives 5 + 30 = 35.
    const QPointF at(std::max<qreal>(5, inView.x() / k) + horizontalScrollPosition() / k,
                     std::max<qreal>(5, inView.y() / k) + verticalScrollPosition() / k);
    // The stack first becomes a top-level figure, so without a target it simply stays here; the
    // insert calls below then join it to the target's stack.
    content()->addChild(obj);
    obj->setScaleXY(1);
    obj->moveTo(at.x(), at.y());
    if (nearest_) {
        const DropTarget t = *nearest_;
        b->hideRunFeedback();
        if (b->isReporter) {
            if (t.owner && t.slot) t.owner->replaceArgWithBlock(t.slot, b);
            else if (t.owner && t.block) replaceReporter(t.owner, t.block, b);
        } else {
            switch (t.kind) {
            case INSERT_NORMAL: t.block->insertBlock(b); break;
            case INSERT_ABOVE: t.block->insertBlockAbove(b); break;
            case INSERT_SUB1: t.block->insertBlockSub1(b); break;
            case INSERT_SUB2: t.block->insertBlockSub2(b); break;
            case INSERT_WRAP: t.block->insertBlockAround(b); break;
            default: break;
            }
        }
    } else {
        obj->relayout();
    }
    b->ID = nextID++;
    // Saved after joining, so a stack that went into another one is no longer listed as a top
    // block.
    saveScripts();
    return true;
}
