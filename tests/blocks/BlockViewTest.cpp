// Blocks once shown: layout, outlines, slots that are typed into, and the view's lifetime.
#include <gtest/gtest.h>

#include <memory>

#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/TouchManage.h"
#include "display/ui/TextInput.h"

namespace {

using BlockPtr = std::unique_ptr<Block>;

// Builds a block, gives it a view and returns the model as the owner; tests reach the view through
// BlockView::of. Letting the pointer go deletes the block and its view, so the view must not be
// deleted as well: a top view takes its block with it.
BlockPtr shown(const QString& spec, const QString& type = QStringLiteral(" "), const QString& op = QStringLiteral("op"),
               const QVariantList& defaults = {}) {
    auto b = std::make_unique<Block>(spec, type, 0x73BE6A, op, defaults);
    BlockView::make(b.get());
    return b;
}

TEST(BlockLayout, MinimumWidthsByType) {
    struct Case {
        const char* type;
        qreal minWidth;  // outline width = laid out x + right indent
    };
    for (const Case c : {Case{" ", 36 + 3}, Case{"", 36 + 3}, Case{"o", 36 + 3}, Case{"c", 80 + 3}, Case{"cf", 80 + 3},
                         Case{"e", 80 + 3}, Case{"h", 80 + 3}}) {
        // A single short letter stays under every minimum, so the minimum alone sets the width: 36
        // + 3 = 39 for the first three types, 80 + 3 = 83 for the rest.
        BlockPtr b = shown(QStringLiteral("a"), QString::fromLatin1(c.type));
        EXPECT_EQ(BlockView::of(b.get())->blockWidth(), c.minWidth) << c.type;
    }
    // wider content is not cut to the minimum
    BlockPtr wide = shown(QStringLiteral("a rather long label of a block"));
    EXPECT_GT(BlockView::of(wide.get())->blockWidth(), 100);
}

TEST(BlockLayout, SecondItemStartsAtThirtyUnlessItIsALabel) {
    BlockPtr b = shown(QStringLiteral("a %n"));
    EXPECT_EQ(BlockView::of(b.get())->itemNodes()[1]->x(), 30);
    BlockPtr l = shown(QStringLiteral("a b"));
    EXPECT_LT(BlockView::of(l.get())->itemNodes()[1]->x(), 30);
}

TEST(BlockLayout, SlotsAndLabelsAreCentredOnTheTallestItem) {
    BlockPtr b = shown(QStringLiteral("go %n"));
    // BlockShape measures in half display units and the view in whole ones, so 29 becomes a top
    // height of 58.
    BlockView* v = BlockView::of(b.get());
    // label 25 high, slot 17: top height 2 + 25 + 2
    EXPECT_EQ(v->baseShape()->topHeight(), 2 * 29);
    // The 8 units the slot lacks against the label are split above and below it: 2 + 4 = 6.
    EXPECT_EQ(v->itemNodes()[1]->y(), 2 + (25 - 17) / 2.0);
}

TEST(BlockShapes, MouthsAndNextBlockOffsets) {
    BlockPtr loop = shown(QStringLiteral("forever"), QStringLiteral("c"));
    BlockShape* s = BlockView::of(loop.get())->baseShape();
    EXPECT_EQ(s->substack1H(), BlockShape::EmptySubstackH);  // 16 display units
    EXPECT_EQ(BlockShape::EmptySubstackH, 32);
    const qreal emptyHeight = BlockView::of(loop.get())->blockHeight();

    auto* inner = new Block(QStringLiteral("step"), QStringLiteral(" "), 0xF6AA4F, QStringLiteral("s"));
    inner->insertBlock(new Block(QStringLiteral("step"), QStringLiteral(" "), 0xF6AA4F, QStringLiteral("s")));
    loop->insertBlockSub1(inner);
    // The first block counts down to where the next one attaches, the last with its full height,
    // tab included. Adding two full heights would count the overlap of 2 twice.
    const qreal stackH =
        BlockView::of(inner)->baseShape()->nextBlockY() + BlockView::of(inner->nextBlock())->blockHeight();
    EXPECT_EQ(s->substack1H(), int(2 * stackH));
    EXPECT_NEAR(BlockView::of(loop.get())->blockHeight() - emptyHeight, stackH - 16, 0.01);
    EXPECT_EQ(BlockView::of(inner)->x(), 15);
    EXPECT_EQ(BlockView::of(inner)->y(), s->substack1y());

    // the next block overlaps a command's tab by 2
    BlockView* first = BlockView::of(inner);
    EXPECT_EQ(BlockView::of(inner->nextBlock())->y(), first->blockHeight() - 2);
    EXPECT_EQ(first->baseShape()->nextBlockY(), first->baseShape()->topHeight() / 2);
}

TEST(BlockShapes, TabsAndNotchesByKind) {
    struct Case {
        int kind;
        bool tab;    // the picture reaches below the top height
        bool notch;  // the top edge dips at the notch
    };
    for (const Case c : {Case{BlockShape::CmdShape, true, true}, Case{BlockShape::FinalCmdShape, false, true},
                         Case{BlockShape::HatShape, true, false}, Case{BlockShape::FinalLoopShape, false, true},
                         Case{BlockShape::LoopShape, true, true}}) {
        BlockShape s(c.kind, 0x73BE6A);
        s.setWidthAndTopHeight(100, 20, true);
        const qreal bottom = s.path().boundingRect().bottom();
        // The lowest edge without a tab. Loop kinds add the mouth, less 4, and 32 beneath it: with
        // a mouth of 32 that is topHeight() + 60. The comparison needs both loop kinds to be
        // numbered from LoopShape upwards and the other three below it.
        const qreal lastRow = c.kind >= BlockShape::LoopShape ? s.topHeight() + s.substack1H() - 4 + 32 : s.topHeight();
        EXPECT_EQ(bottom > lastRow, c.tab) << c.kind;
        // just inside the notch floor, below the top edge
        EXPECT_EQ(!s.path().contains(QPointF(38, 2)), c.notch) << c.kind;
    }
}

TEST(BlockShapes, InsertionFeedbackIsAThinBlueBar) {
    BlockPtr b = shown(QStringLiteral("move %n"));
    BlockShape feedback;
    // The last argument picks the form: true gives the bar that marks an insertion point, false an
    // outline as large as the dragged block.
    feedback.copyFeedbackShapeFrom(BlockView::of(b.get()), false, true);
    EXPECT_EQ(feedback.color, 0x6699FF);
    EXPECT_EQ(feedback.kind(), BlockShape::CmdShape);
    EXPECT_EQ(feedback.topHeight() / 2, 5);
    // a whole-block feedback covers the dragged block
    BlockShape whole;
    whole.copyFeedbackShapeFrom(BlockView::of(b.get()), false, false);
    // A command's next block attaches 2 display units above its bottom, and twice that distance
    // from the top is the top height. A block 31 high gives 2 * 31 - 4 = 58.
    EXPECT_EQ(whole.topHeight(), 2 * BlockView::of(b.get())->blockHeight() - 4);
}

TEST(BlockShapes, RasterisedOncePerLayoutPassNotForTheHighlight) {
    BlockPtr b = shown(QStringLiteral("go %n"));
    BlockShape* s = BlockView::of(b.get())->baseShape();
    const int before = s->rasterCount();
    b->setArg(0, 123456);
    EXPECT_EQ(s->rasterCount(), before + 1);
    b->showRunFeedback();
    b->showRunFeedback();
    EXPECT_TRUE(s->glowing());
    // Two shows are ended by one hide: the glow is a state, not a count. None of the three calls
    // adds to the raster count.
    b->hideRunFeedback();
    EXPECT_FALSE(s->glowing());
    EXPECT_EQ(s->rasterCount(), before + 1);
}

TEST(BlockSlotsShown, TypingFollowsTheCharacterRulesAndWidensTheBlock) {
    BlockPtr b = shown(QStringLiteral("go %n say %s"));
    BlockArgView* num = BlockArgView::of(b->args()[0].slot);
    BlockArgView* text = BlockArgView::of(b->args()[1].slot);
    ASSERT_TRUE(num && text);
    const qreal blockW = BlockView::of(b.get())->blockWidth();
    num->beginEdit();
    ASSERT_NE(num->inputField(), nullptr);
    // The backspace leaves nothing of the slot's earlier content. Of the rest, a and x are refused
    // in a number slot while the point, the e and the minus pass, which leaves 12.5e-9.
    num->inputField()->typeText(QStringLiteral("\b12a.5e-x9"));
    EXPECT_EQ(b->argValue(0), QVariant(QStringLiteral("12.5e-9")));
    EXPECT_GT(num->slotWidth(), 30);
    EXPECT_GT(BlockView::of(b.get())->blockWidth(), blockW);
    text->beginEdit();
    text->inputField()->typeText(QStringLiteral("\bhi!"));
    EXPECT_EQ(b->argValue(1), QVariant(QStringLiteral("hi!")));
    // an empty slot keeps its least width
    num->inputField()->typeText(QString(10, QLatin1Char('\b')));
    // Ten backspaces are more than the seven characters of 12.5e-9; the surplus does nothing and
    // the argument ends as an empty string, not as 0.
    EXPECT_EQ(b->argValue(0), QVariant(QString()));
    EXPECT_GE(num->slotWidth(), 14);
}

TEST(BlockSlotsShown, PulledReporterLeavesAShownSlot) {
    BlockPtr b = shown(QStringLiteral("go %n"));
    auto* rep = new Block(QStringLiteral("distance"), QStringLiteral("r"), 0x4B9FCE, QStringLiteral("d"));
    b->setArg(0, rep);
    ASSERT_EQ(BlockView::of(rep)->parentNode(), BlockView::of(b.get()));
    const qreal withReporter = BlockView::of(b.get())->blockWidth();
    b->removeBlock(rep);
    // removeBlock detaches the reporter without deleting it, so the test has to take ownership.
    // Doing so before the removal would leave it with two owners.
    BlockPtr owned(rep);
    EXPECT_EQ(BlockView::of(rep)->parentNode(), nullptr);
    ASSERT_NE(BlockArgView::of(b->args()[0].slot), nullptr);
    EXPECT_EQ(BlockArgView::of(b->args()[0].slot)->parentNode(), BlockView::of(b.get()));
    EXPECT_LT(BlockView::of(b.get())->blockWidth(), withReporter);
}

TEST(BlockSlotsShown, LayoutDropsAHeldReply) {
    BlockPtr b = shown(QStringLiteral("go %n"));
    b->requestState = 2;
    b->response = 35;
    // Neither an argument nor the spec changes here; a layout pass by itself puts the state back
    // from 2 to 0.
    BlockView::of(b.get())->fixArgLayout();
    EXPECT_EQ(b->requestState, 0);
}

TEST(BlockViewLife, ViewsRegisterAndATopViewTakesItsBlock) {
    auto gone = std::make_shared<int>(0);
    std::weak_ptr<int> watch = gone;
    auto* b = new Block(QStringLiteral("go"), QStringLiteral(" "), 0x73BE6A, QStringLiteral("g"));
    b->opFunction = [gone](Block*) { return QVariant(); };
    // From here the lambda holds the last reference, so watch expires at the moment the block's
    // opFunction is destroyed. That shows the deletion without touching the freed block.
    gone.reset();
    b->insertBlock(new Block(QStringLiteral("next"), QStringLiteral(" "), 0x73BE6A, QStringLiteral("n")));
    BlockView* v = BlockView::make(b);
    BlockView* nv = BlockView::of(b->nextBlock());
    EXPECT_TRUE(TouchManage::getInstance().isRegistered(v));
    EXPECT_TRUE(TouchManage::getInstance().isRegistered(nv));
    v->removeTouch();
    EXPECT_FALSE(TouchManage::getInstance().isRegistered(v));
    EXPECT_FALSE(TouchManage::getInstance().isRegistered(nv));
    // The view is the owner here: b is a raw pointer because a unique_ptr would delete the block a
    // second time.
    delete v;
    EXPECT_TRUE(watch.expired());  // the model went with its figure
}

TEST(BlockViewLife, ModelDeletesItsViewsAndDuplicateIsAFreshFigure) {
    BlockPtr b = shown(QStringLiteral("repeat %n"), QStringLiteral("c"), QStringLiteral("doRepeat"));
    b->insertBlockSub1(new Block(QStringLiteral("x"), QStringLiteral(" "), 1, QStringLiteral("x")));
    EXPECT_TRUE(BlockView::of(b.get())->baseShape()->hasLoopArrow);
    BlockPtr copy(b->duplicate());
    BlockView* cv = BlockView::make(copy.get());
    EXPECT_NE(cv, BlockView::of(b.get()));
    EXPECT_EQ(cv->blockHeight(), BlockView::of(b.get())->blockHeight());
    const int registered = TouchManage::getInstance().count();
    copy.reset();
    // Two views leave with the copy: its own and that of the block in its mouth.
    EXPECT_EQ(TouchManage::getInstance().count(), registered - 2);
}

}  // namespace
