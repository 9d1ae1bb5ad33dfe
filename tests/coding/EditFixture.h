#pragma once
// The coding screen of the Tarvik with a small program of three stacks opened, and the gestures
// of editing it: what the undo tests do to it and what they compare before and after.

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QTest>

#include "projects/CodingFixture.h"

#include "display/blocks/BlockMenu.h"
#include "display/stage/Stage.h"
#include "display/ui/List.h"
#include "program/EditHistory.h"
#include "screens/coding/VarNameDialog.h"

class EditTest : public CodingTest {
protected:
    // A green-flag script with a reporter in a slot and a loop; a loose stack of two; one block.
    static inline const QString kBase = QStringLiteral(
        R"({"objName":"base","scripts":[)"
        R"([40,30,[["whenGreenFlag"],["movingDirection","forward",200],["wait:elapsed:from:",["+",3,4]],)"
        R"(["doRepeat",10,[["stopMove"]]],["ServoAngle","90"]]],)"
        R"([330,40,[["stopMove"],["wait:elapsed:from:",2]]],)"
        R"([330,200,[["movingDirection","backward",100]]]]})");

    CodingScreen* openBase() {
        if (!screen && !open(Globals::tarvik)) return nullptr;
        EXPECT_TRUE(screen->LoadProject(kBase));
        step();
        return screen;
    }
    // The top blocks of the canvas in stacking order, as the program lists them after an edit.
    Block* script(int i) const { return screen->programObj()->scripts.value(i); }
    Block* nth(Block* top, int i) const {
        Block* b = top;
        for (int k = 0; k < i && b; ++k) b = b->nextBlock();
        return b;
    }
    // The number of every block, in traversal order.
    QList<quint32> numbers() const {
        QList<quint32> out;
        screen->programObj()->allBlocksDo([&](Block* b) { out << b->ID; });
        return out;
    }
    QPointF binPoint() const {
        Node* bin = screen->deleArea();
        return bin->localToGlobal(QPointF(bin->width() / 2, bin->height() / 2) / bin->scaleX());
    }
    // Where a carried stack's corner must go to lie above a top block.
    static QPointF above(Block* top, const BlockView* carried) {
        return BlockView::of(top)->localToGlobal(QPointF(0, -(carried->stackHeight() - 2)));
    }
    static QPointF loose(QPointF canvasPoint, CodingScreen* s) { return s->scriptsPanel()->localToGlobal(canvasPoint); }

    // Focus needs an active scene, as it is under a shown window.
    void activateScene() {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&app().stage()->scene(), &activate);
    }
    void typeInto(Block* b, int slot, const QString& keys) {
        activateScene();
        BlockArgView* v = BlockArgView::of(b->args()[slot].slot);
        app().tap(v);
        step();
        ASSERT_NE(v->inputField(), nullptr);
        v->inputField()->typeText(keys);
        v->endEdit();
        AppDriver::flushDeletes();
        step();
    }
    void choose(Block* b, int slot, int item) {
        app().tap(BlockArgView::of(b->args()[slot].slot));
        step();
        BlockMenu* menu = app().root()->blockMenu();
        ASSERT_TRUE(menu && menu->isVisible());
        app().tap(menu->list()->itemNode(item));
        step();
    }
    void makeVariable(const QString& name) {
        tapCategory(Specs::dataCategory);
        app().tap(screen->blocksPanel()->makeVarButton());
        step();
        ASSERT_NE(screen->varNameDialog(), nullptr);
        screen->varNameDialog()->input()->setText(name);
        app().tap(screen->varNameDialog()->okButton());
        stepSeconds(0.1);
    }
    bool enabled(const QString& name) const { return screen->button(name) && screen->button(name)->enabled(); }
};
