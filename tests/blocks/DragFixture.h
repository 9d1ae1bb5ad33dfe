#pragma once
// A started app with a stand-in coding screen on the root: a canvas at (100, 40), a drag layer
// over everything and a bin at the top left, as the coding screen lays them out. Blocks come
// from the Tarvik table; touches go through the real stage.

#include <QList>
#include <memory>

#include "program/Specs.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/CodingGlobal.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/blocks/TouchManage.h"
#include "program/ProgramObj.h"
#include "display/stage/Quad.h"
#include "display/Globals.h"
#include "app/Root.h"
#include "support/AppTest.h"

class DragHost final : public CodingHost {
public:
    ScriptsPanel* scriptsPanel() override { return panel; }
    Node* dragLayer() override { return layer; }
    Node* deleArea() override { return bin; }
    void showDeleteArea() override { bin->setVisible(true); }
    void hideDeleteArea() override { bin->setVisible(false); }
    void hideBlocks() override { ++paletteHides; }
    void setSaveNeeded() override { ++saveMarks; }
    void discardBlock(BlockView* stack) override {
        ++discarded;
        delete stack->block();
    }

    Node* screen = nullptr;
    ScriptsPanel* panel = nullptr;
    Node* layer = nullptr;
    Quad* bin = nullptr;
    int paletteHides = 0;
    int saveMarks = 0;
    int discarded = 0;
};

class DragTest : public AppTest {
protected:
    static constexpr qreal kCanvasX = 100, kCanvasY = 40;

    void SetUp() override {
        AppTest::SetUp();
        startApp();
        Globals::currentDevive = Globals::tarvik;
        host.screen = new Node;
        app().root()->addChild(host.screen);
        host.bin = new Quad(80, 80, QColor("#ff6b5b"), host.screen);
        host.bin->setVisible(false);
        host.panel = new ScriptsPanel(500, 300, host.screen);
        host.panel->setXY(kCanvasX, kCanvasY);
        host.panel->onSaveNeeded = [this] { host.setSaveNeeded(); };
        host.layer = new Node(host.screen);
        host.panel->setDragSpace(host.layer);
        CodingGlobal::getInstance().app = &host;
        host.panel->viewScriptsFor(&program);
    }
    void TearDown() override {
        CodingGlobal::getInstance().app = nullptr;
        TouchManage::getInstance().cancel();
        program.scripts.clear();  // the canvas owns them and goes with the screen
        delete host.screen;
        AppTest::TearDown();
    }

    Block* make(const QString& op, const QVariantList& values = {}) {
        const BlockSpec* row = Specs::specForOp(Specs::commands_Tarvik(), op);
        EXPECT_NE(row, nullptr) << op.toStdString();
        if (!row) return new Block(op);
        auto* b = new Block(*row, Specs::blockColor(row->category));
        for (int i = 0; i < values.size(); ++i) b->setArg(i, values[i]);
        return b;
    }
    // A chain of blocks, each attached below the one before; returns the first.
    Block* chain(std::initializer_list<Block*> blocks) {
        Block* first = nullptr;
        Block* last = nullptr;
        for (Block* b : blocks) {
            if (last) last->insertBlock(b);
            else first = b;
            last = b;
        }
        return first;
    }
    // Puts stacks on the canvas at canvas points and shows the program.
    void show(QList<std::pair<Block*, QPointF>> scripts) {
        for (auto& [top, at] : scripts) {
            top->x = at.x();
            top->y = at.y();
            program.scripts << top;
        }
        host.panel->viewScriptsFor(&program);
    }
    // A block carried as the drag manager carries it: on the drag layer at a point of that layer.
    BlockView* carry(Block* b, QPointF at) {
        BlockView* v = BlockView::make(b);
        if (Block* p = b->parentBlock()) p->removeBlock(b);
        else v->removeFromParent();
        host.panel->prepareToDrag(v);
        host.layer->addChild(v);
        v->moveTo(at.x(), at.y());
        return v;
    }
    // The drag-layer point of a node's local point.
    QPointF inLayer(const Node* n, QPointF local = {}) const { return host.layer->globalToLocal(n->localToGlobal(local)); }
    QPointF centre(const Node* n) const { return AppDriver::centreOf(n); }
    // A stage point on a block's own outline, left of its labels and slots.
    static QPointF handleOf(const BlockView* v) { return v->localToGlobal(QPointF(2, 4)); }
    // Presses on a block, moves by `by` stage units in steps and lets go.
    void dragBy(const BlockView* from, QPointF by, int steps = 10) {
        const QPointF start = handleOf(from);
        const QPointF to = start + by;
        app().press(start);
        for (int i = 1; i <= steps; ++i) {
            step();
            app().move(start + (to - start) * (double(i) / steps));
        }
        app().release(to);
        step();
    }

    DragHost host;
    ProgramObj program;
};
