/*
 * Turns touches on registered blocks into drags and long presses, and lets other code steer a drag
 * through carry, follow and letGo or through the key methods. Starting a drag needs the Idle
 * state, so one stack at most is carried: grab or carry puts it on the host's drag layer and keeps
 * it in carryTarget_. Moves shift it and refresh the canvas's feedback, and endStep gives it to
 * the bin or to the canvas's handleDrop. A long press sets held_ instead, which swallows the rest
 * of that touch.
 */
#include "display/blocks/TouchManage.h"

#include <QGraphicsDropShadowEffect>

#include <cmath>

#include "program/Block.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/CodingGlobal.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/Globals.h"
#include "display/stage/Touch.h"
#include "display/ui/LongPress.h"

TouchManage& TouchManage::getInstance() {
    static TouchManage instance;
    return instance;
}

void TouchManage::registerTouchEvent(BlockView* block) {
    // One listener per figure, or each touch would be handled twice. The map is keyed by address,
    // so a figure must be unregistered before it is deleted; otherwise a later one at the same
    // address would pass for registered.
    if (!block || listeners_.contains(block)) return;
    listeners_.insert(block, block->addEventListener(Touch::EVENT, [this, block](Event& e) { onTouch(block, e); }));
}

void TouchManage::removeTouchEvent(BlockView* block) {
    auto it = listeners_.find(block);
    if (it == listeners_.end()) return;
    block->removeEventListener(it.value());
    listeners_.erase(it);
}

bool TouchManage::isRegistered(const BlockView* block) const {
    return listeners_.contains(const_cast<BlockView*>(block));
}

BlockView* TouchManage::blockUnder(Node* touched) { return innermostBlock(touched); }

BlockView* TouchManage::innermostBlock(Node* touched) {
    // Climbs from the touched node, for example a label or a slot, to the nearest registered
    // block. Unregistered figures on the way are passed over.
    for (Node* n = touched; n; n = n->parentNode())
        if (auto* v = qobject_cast<BlockView*>(n); v && getInstance().listeners_.contains(v)) return v;
    return nullptr;
}

void TouchManage::cancel() {
    disarmLongPress();
    held_ = false;
    state_ = State::Idle;
    if (carryTarget_) carryTarget_->setGraphicsEffect(nullptr);
    // The stack is only forgotten here: it is neither dropped nor deleted.
    carryTarget_ = nullptr;
}

void TouchManage::onTouch(BlockView* target, Event& e) {
    const Touch* t = Touch::of(e);
    // Nested blocks each have a listener and the same touch can reach several of them; only the
    // innermost one acts.
    if (!t || innermostBlock(t->target) != target) return;
    CodingHost* host = CodingGlobal::getInstance().app;
    if (!host || !host->scriptsPanel()) return;
    if (t->phase == TouchPhase::Began) {
        held_ = false;
        armLongPress(target, t->global);
        return;
    }
    if (held_) {
        // The rest of a long press: no drag, no slot (which heard the end first), no scroll.
        e.stopPropagation();
        if (t->phase == TouchPhase::Ended) held_ = false;
        return;
    }
    if (t->phase == TouchPhase::Moved) {
        const QPointF travel = target->globalToLocal(t->global) - target->globalToLocal(t->previousGlobal);
        // Small steps are skipped but not lost during a drag, because moveStep measures from
        // prePoint_: steps of 1, 1 and 3 move the stack by 5 at the third.
        if (std::abs(travel.x()) <= 1 && std::abs(travel.y()) <= 1) return;
        disarmLongPress();
        moveStep(target, host, t->global);
        e.stopPropagation();
    } else if (t->phase == TouchPhase::Ended) {
        disarmLongPress();
        // A touch that ends without a drag goes on to other listeners as a plain tap.
        if (state_ != State::Drag) return;
        endStep(host);
        e.stopPropagation();
    }
}

void TouchManage::armLongPress(BlockView* target, QPointF global) {
    disarmLongPress();
    CodingHost* host = CodingGlobal::getInstance().app;
    // Only blocks lying on the canvas: the palette's specimens are for dragging.
    if (state_ != State::Idle || !host || !host->scriptsPanel() || !host->scriptsPanel()->content()->containsNode(target))
        return;
    pressed_ = target;
    pressedAt_ = global;
    pending_ = FrameClock::shared().callLater(LongPress::kSeconds, [this] { fireLongPress(); });
}

void TouchManage::disarmLongPress() {
    if (pending_) FrameClock::shared().cancel(pending_);
    pending_ = 0;
    pressed_ = nullptr;
}

void TouchManage::fireLongPress() {
    pending_ = 0;
    BlockView* target = pressed_;
    // Cleared before the host is called, so nothing is left pressed if that call starts something
    // new.
    pressed_ = nullptr;
    CodingHost* host = CodingGlobal::getInstance().app;
    // The block may have left the stage, or a drag may have begun, while the timer ran.
    if (!target || !host || state_ != State::Idle || !target->onStage()) return;
    // Set before the call, so that a cancel made from within it still ends the hold.
    held_ = true;
    host->blockLongPressed(target, pressedAt_);
}

void TouchManage::carry(BlockView* stack, QPointF corner, QPointF global) {
    CodingHost* host = CodingGlobal::getInstance().app;
    if (!stack || !host || !host->scriptsPanel() || state_ != State::Idle) return;
    Node* layer = host->dragLayer();
    ScriptsPanel* panel = host->scriptsPanel();
    // Targets are taken from the figures on the canvas, so the caller must hand over a stack that
    // no longer lies there. The corner is in drag layer units, while the finger's point is global.
    panel->prepareToDrag(stack);
    layer->addChild(stack);
    stack->setScaleXY(panel->zoomFactor());
    stack->moveTo(corner.x(), corner.y());
    carryTarget_ = stack;
    state_ = State::Drag;
    panel->updateFeedbackFor(stack);
    prePoint_ = layer->globalToLocal(global);
    panel->stopScrolling();
    host->hideBlocks();
    host->showDeleteArea();
}

void TouchManage::follow(QPointF global) {
    CodingHost* host = CodingGlobal::getInstance().app;
    if (!host || !host->scriptsPanel() || state_ != State::Drag || !carryTarget_) return;
    const QPointF now = host->dragLayer()->globalToLocal(global);
    // Measured from the last point used, so slow movement adds up: two moves of 0.6 make 1.2 and
    // count.
    if (std::abs(now.x() - prePoint_.x()) <= 1 && std::abs(now.y() - prePoint_.y()) <= 1) return;
    moveStep(carryTarget_, host, global);
}

void TouchManage::letGo() {
    CodingHost* host = CodingGlobal::getInstance().app;
    if (host && host->scriptsPanel() && state_ == State::Drag) endStep(host);
}

void TouchManage::grab(BlockView* target, CodingHost* host) {
    Node* layer = host->dragLayer();
    QPointF p = layer->globalToLocal(target->localToGlobal(QPointF()));
    BlockView* carried = target->objToGrab();
    // The figure to carry may differ from the touched one. If it has no parent yet, it starts at
    // the touched block's place.
    if (carried->parentNode()) p = layer->globalToLocal(carried->localToGlobal(QPointF()));
    Block* b = carried->block();
    // Detached before the targets are collected, so the place it leaves counts as free and the
    // stack is not offered to itself. The position was read above, while it still had its parent.
    if (Block* parent = b->parentBlock()) parent->removeBlock(b);
    else carried->removeFromParent();
    host->scriptsPanel()->prepareToDrag(carried);
    layer->addChild(carried);
    // Carried at the canvas's zoom, so it lands as large as it is held.
    carried->setScaleXY(host->scriptsPanel()->zoomFactor());
    carried->moveTo(p.x(), p.y());
    // A soft shadow lifts the carried stack off the canvas, so a child sees it is held.
    auto* lift = new QGraphicsDropShadowEffect;
    lift->setBlurRadius(14 * Globals::scale);
    lift->setOffset(2 * Globals::scale, 6 * Globals::scale);
    lift->setColor(QColor(0, 0, 0, 190));
    // The figure owns the effect; setting a null one in endStep or cancel deletes it.
    carried->setGraphicsEffect(lift);
    carryTarget_ = carried;
}

void TouchManage::moveStep(BlockView* target, CodingHost* host, QPointF global) {
    ScriptsPanel* panel = host->scriptsPanel();
    Node* layer = host->dragLayer();
    if (state_ == State::Idle) {
        grab(target, host);
        state_ = State::Drag;
        panel->updateFeedbackFor(carryTarget_);
        // The first step only picks the stack up. Travel is counted from here, so the stack does
        // not jump by the distance that started the drag.
        prePoint_ = layer->globalToLocal(global);
        panel->stopScrolling();
        host->hideBlocks();
        // The bin is not offered for this op, as endStep puts such a block back on the canvas.
        if (carryTarget_->block()->op != QLatin1String("whenGreenFlag")) host->showDeleteArea();
        return;
    }
    BlockView* carried = carryTarget_;
    if (!carried) {
        state_ = State::Idle;
        return;
    }
    panel->updateFeedbackFor(carried);
    const QPointF now = layer->globalToLocal(global);
    const QPointF d = now - prePoint_;
    carried->moveTo(carried->x() + d.x(), carried->y() + d.y());
    prePoint_ = now;
}

void TouchManage::endStep(CodingHost* host) {
    ScriptsPanel* panel = host->scriptsPanel();
    BlockView* carried = carryTarget_;
    // Reset before the host and the canvas are called, so they find no drag in progress.
    state_ = State::Idle;
    carryTarget_ = nullptr;
    if (!carried) return;
    carried->setGraphicsEffect(nullptr);
    Node* bin = host->deleArea();
    // The two figures have different parents, so both are compared in scene coordinates. Any
    // overlap of the stack with the bin counts, wherever the finger is.
    const bool overBin = bin && carried->parentNode() && bin->parentNode() &&
                         carried->parentNode()->mapRectToScene(carried->bounds()).intersects(
                             bin->parentNode()->mapRectToScene(bin->bounds()));
    if (overBin) {
        if (carried->block()->op != QLatin1String("whenGreenFlag")) {
            panel->draggingDone();
            host->hideDeleteArea();
            host->discardBlock(carried);
            // The program must not keep listing a stack that is gone.
            panel->saveScripts(false);
            host->setSaveNeeded();
            return;
        }
        panel->resetBeginBlock(carried);
        // Without targets the drop below leaves the hat loose in the middle and joins it to
        // nothing.
        panel->forgetTargets();
        host->hideDeleteArea();
        // The drop below marks the project, once the hat is back on the canvas.
    }
    host->hideDeleteArea();
    panel->handleDrop(carried);
    // Only after the drop, which still needs the nearest target.
    panel->draggingDone();
}

bool TouchManage::keyPickUp(BlockView* target) {
    CodingHost* host = CodingGlobal::getInstance().app;
    if (!host || !host->scriptsPanel() || !target || state_ != State::Idle) return false;
    // There is no pointer here, so prePoint_ is not set; keyMoveTo places the stack by absolute
    // points on the drag layer.
    grab(target, host);
    state_ = State::Drag;
    host->scriptsPanel()->stopScrolling();
    host->hideBlocks();
    host->scriptsPanel()->updateFeedbackFor(carryTarget_);
    return true;
}

void TouchManage::keyMoveTo(QPointF dragPoint) {
    CodingHost* host = CodingGlobal::getInstance().app;
    if (!host || !carryTarget_) return;
    carryTarget_->moveTo(dragPoint.x(), dragPoint.y());
    host->scriptsPanel()->updateFeedbackFor(carryTarget_);
}

void TouchManage::keyDrop(bool loose) {
    CodingHost* host = CodingGlobal::getInstance().app;
    if (!host || state_ != State::Drag) return;
    // With no target left, handleDrop leaves the stack where it is held.
    if (loose) host->scriptsPanel()->forgetTargets();
    endStep(host);
}

void TouchManage::keyDiscard() {
    CodingHost* host = CodingGlobal::getInstance().app;
    BlockView* carried = carryTarget_;
    state_ = State::Idle;
    carryTarget_ = nullptr;
    if (!host || !carried) return;
    ScriptsPanel* panel = host->scriptsPanel();
    // Follows the order of the bin case in endStep: the targets go first, then the stack, and the
    // program's list is written last.
    panel->draggingDone();
    host->hideDeleteArea();
    host->discardBlock(carried);
    panel->saveScripts(false);
    host->setSaveNeeded();
}
