// The contract between a block and its figure: the figure shows the model whenever it is made,
// a figure destroyed first leaves its block whole and usable, and a deleted block takes its
// figures with it.
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>
#include <ostream>

#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/TouchManage.h"
#include "program/Block.h"
#include "program/BlockArg.h"

namespace {

using BlockPtr = std::unique_ptr<Block>;

Block* command(const QString& spec, const QString& type = QStringLiteral(" ")) {
    return new Block(spec, type, 0x73BE6A, QStringLiteral("op"));
}

Block* reporter(const QString& spec) { return new Block(spec, QStringLiteral("r"), 0x4B9FCE, QStringLiteral("rep")); }

// A script under `top` built by the edits the canvas and the project reader make: stacking,
// both mouths, a reporter in a slot, typed values, a new template, a block taken out again.
void build(Block* top) {
    auto* loop = command(QStringLiteral("repeat %n"), QStringLiteral("c"));
    top->insertBlock(loop);
    loop->setArg(0, QStringLiteral("12345"));
    loop->insertBlockSub1(command(QStringLiteral("go %n steps")));
    loop->subStack1()->setArg(0, reporter(QStringLiteral("distance %n")));
    loop->subStack1()->args()[0].block->setArg(0, QStringLiteral("7"));
    auto* choice = command(QStringLiteral("if %b then"), QStringLiteral("e"));
    loop->insertBlock(choice);
    choice->insertBlockSub2(command(QStringLiteral("wait")));
    auto* gone = command(QStringLiteral("say %s"));
    choice->insertBlockSub1(gone);
    choice->removeBlock(gone);
    delete gone;
    top->setSpec(QStringLiteral("when %m.direction pressed"));
    top->setArg(0, QStringLiteral("forward"));
}

// Where every block of a script sits and how big its figure is, top first.
struct Placed {
    QString spec;
    QPointF at;
    double modelX, modelY;
    qreal width, height;
    QList<qreal> itemXs;  // the slots' widths show here
    bool operator==(const Placed&) const = default;
};

void PrintTo(const Placed& p, std::ostream* os) {
    *os << p.spec.toStdString() << " at (" << p.at.x() << ", " << p.at.y() << "), model (" << p.modelX << ", "
        << p.modelY << "), " << p.width << " x " << p.height << ", items at";
    for (qreal x : p.itemXs) *os << ' ' << x;
}

QList<Placed> placed(Block* top) {
    QList<Placed> out;
    top->allBlocksDo([&](Block* b) {
        BlockView* v = BlockView::of(b);
        if (!v) {
            out << Placed{b->spec, {}, 0, 0, -1, -1, {}};
            return;
        }
        QList<qreal> xs;
        for (Node* n : v->itemNodes()) xs << (n ? n->x() : -1);
        out << Placed{b->spec, v->pos(), b->x, b->y, v->blockWidth(), v->blockHeight(), xs};
    });
    return out;
}

BlockPtr shownScript() {
    BlockPtr top(command(QStringLiteral("when go"), QStringLiteral("h")));
    BlockView::make(top.get());
    build(top.get());
    return top;
}

TEST(BlockFigure, AScriptEditedBeforeItIsShownLaysOutAsOneShownFromTheStart) {
    const BlockPtr shown = shownScript();
    BlockPtr later(command(QStringLiteral("when go"), QStringLiteral("h")));
    build(later.get());
    EXPECT_EQ(later->observer(), nullptr);
    BlockView::make(later.get());
    const QList<Placed> expected = placed(shown.get());
    EXPECT_EQ(placed(later.get()), expected);
    // Every inner figure hangs on the figure of its parent block.
    later->allBlocksDo([&](Block* b) {
        if (b->parentBlock()) {
            EXPECT_EQ(BlockView::of(b)->parentNode(), BlockView::of(b->parentBlock())) << b->spec.toStdString();
        }
    });
}

TEST(BlockFigure, AHeadlessBlockGetsNoFigure) {
    Block b(QStringLiteral("go %n"), QStringLiteral("r"), Block::kHeadless, QStringLiteral("go:"));
    EXPECT_EQ(BlockView::make(&b), nullptr);
    EXPECT_EQ(b.observer(), nullptr);
}

TEST(BlockFigure, FiguresDestroyedFirstLeaveTheModelWholeAndAreMadeAgain) {
    const BlockPtr script = shownScript();
    Block* go = script->nextBlock()->subStack1();
    Block* distance = go->args()[0].block;
    BlockArg* steps = distance->args()[0].slot;

    delete BlockArgView::of(steps);
    EXPECT_EQ(steps->observer(), nullptr);
    delete BlockView::of(distance);
    EXPECT_EQ(distance->observer(), nullptr);
    EXPECT_EQ(distance->parentBlock(), go);  // an inner block stays with its parent
    EXPECT_EQ(go->args()[0].block, distance);

    // Edits reach neither dead figure, and the next layout shows both again, in their place.
    steps->setArgValue(QStringLiteral("7"));
    ASSERT_NE(BlockView::of(distance), nullptr);
    EXPECT_EQ(BlockView::of(distance)->parentNode(), BlockView::of(go));
    ASSERT_NE(BlockArgView::of(steps), nullptr);
    EXPECT_EQ(BlockArgView::of(steps)->parentNode(), BlockView::of(distance));
    EXPECT_EQ(placed(script.get()), placed(shownScript().get()));
}

TEST(BlockFigure, ADeletedBlockTakesItsFiguresOffItsParentsFigure) {
    struct Case {
        const char* what;
        bool inSlot;  // a reporter in a slot, else the block below
    };
    for (const Case c : {Case{"reporter", true}, Case{"next block", false}}) {
        BlockPtr top(command(QStringLiteral("go %n")));
        Block* inner = c.inSlot ? reporter(QStringLiteral("distance %n")) : command(QStringLiteral("say %s"));
        if (c.inSlot) top->setArg(0, inner);
        else top->insertBlock(inner);
        BlockView* tv = BlockView::make(top.get());
        const QPointer<BlockView> figure = BlockView::of(inner);
        const QPointer<BlockArgView> slotFigure = BlockArgView::of(inner->args()[0].slot);
        ASSERT_TRUE(figure && slotFigure) << c.what;
        ASSERT_EQ(figure->parentNode(), tv) << c.what;
        const int registered = TouchManage::getInstance().count();

        delete inner;
        EXPECT_FALSE(figure) << c.what;
        EXPECT_FALSE(slotFigure) << c.what;
        EXPECT_EQ(TouchManage::getInstance().count(), registered - 1) << c.what;
        for (Node* n : tv->children()) EXPECT_EQ(qobject_cast<BlockView*>(n), nullptr) << c.what;
        // A reporter leaves a fresh slot behind, shown on the block.
        if (c.inSlot) {
            ASSERT_NE(top->args()[0].slot, nullptr);
            EXPECT_EQ(BlockArgView::of(top->args()[0].slot)->parentNode(), tv);
        }
    }
}

}  // namespace
