// Dragging with real touches: a block taken from a stack carries the blocks below it, a palette
// specimen gives a copy and stays, the bin deletes everything but the green-flag hat, and a
// drag neither scrolls the canvas nor lets a slot take the touch as a tap.
#include "DragFixture.h"

namespace {

class TouchManageTest : public DragTest {
protected:
    // A stand-in palette: a node marked as the block palette, with specimens in it.
    Node* palette() {
        if (!palette_) {
            palette_ = new Node(host.screen);
            palette_->setProperty("isBlockPalette", true);
            palette_->setXY(120, 200);
        }
        return palette_;
    }
    Node* palette_ = nullptr;
};

TEST_F(TouchManageTest, TakingABlockFromAStackCarriesItAndTheBlocksBelow) {
    Block* hat = chain({make("whenGreenFlag"), make("movingDirection"), make("stopMove"), make("ServoAngle")});
    show({{hat, {40, 30}}});
    Block* second = hat->nextBlock()->nextBlock();
    app().press(handleOf(BlockView::of(second)));
    step();
    app().move(handleOf(BlockView::of(second)) + QPointF(5, 5));
    // grabbed: on the drag layer, the stack cut above it, the bin shown, the palette hidden
    EXPECT_TRUE(TouchManage::getInstance().isDragging());
    EXPECT_EQ(TouchManage::getInstance().carryTarget(), BlockView::of(second));
    EXPECT_EQ(BlockView::of(second)->parentNode(), host.layer);
    EXPECT_EQ(hat->nextBlock()->nextBlock(), nullptr);
    EXPECT_NE(second->nextBlock(), nullptr);
    EXPECT_TRUE(host.bin->isVisible());
    EXPECT_EQ(host.paletteHides, 1);
    const QPointF grabbedAt = BlockView::of(second)->pos();
    step();
    app().move(handleOf(BlockView::of(second)) + QPointF(5, 5) + QPointF(100, 120));
    EXPECT_EQ(BlockView::of(second)->pos(), grabbedAt + QPointF(100, 120));  // the block follows the finger
    // the drop goes by the target found before the last step moved: one more step away from
    // the stack, so nothing is near
    step();
    app().move(handleOf(BlockView::of(second)) + QPointF(5, 5) + QPointF(2, 2));
    app().release(handleOf(BlockView::of(second)) + QPointF(5, 5));
    step();
    EXPECT_FALSE(TouchManage::getInstance().isDragging());
    EXPECT_FALSE(host.bin->isVisible());
    EXPECT_EQ(BlockView::of(second)->parentNode(), host.panel->content());
    EXPECT_EQ(program.scripts, (QList<Block*>{hat, second}));
    EXPECT_EQ(second->ID, 5u);
}

TEST_F(TouchManageTest, ASpecimenGivesACopyThatSnapsUnderTheHat) {
    Block* hat = make("whenGreenFlag");
    show({{hat, {40, 30}}});
    Block* specimen = make("movingDirection");
    specimen->setArg(1, QStringLiteral("77"));
    palette()->addChild(BlockView::make(specimen));
    // drag the specimen so that its top-left ends just below the hat
    BlockView* hv = BlockView::of(hat);
    const QPointF target = hv->localToGlobal(QPointF(0, hv->baseShape()->nextBlockY()));
    const QPointF by = target - BlockView::of(specimen)->localToGlobal(QPointF());
    dragBy(BlockView::of(specimen), by, 12);
    EXPECT_EQ(BlockView::of(specimen)->parentNode(), palette());  // the specimen stays
    Block* copy = hat->nextBlock();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, specimen);
    EXPECT_EQ(copy->op, "movingDirection");
    EXPECT_EQ(copy->argValue(1).toString(), "77");  // it carries what was typed into the specimen
    EXPECT_EQ(copy->ID, 2u);
    EXPECT_EQ(host.saveMarks, 1);
}

TEST_F(TouchManageTest, TheBinDeletesAStackButTheHatLandsInTheMiddleOfTheCanvas) {
    Block* hat = chain({make("whenGreenFlag"), make("movingDirection")});
    Block* loose = chain({make("stopMove"), make("ServoAngle")});
    show({{hat, {40, 30}}, {loose, {200, 150}}});
    const QPointF binPoint = centre(host.bin);

    dragBy(BlockView::of(loose), binPoint - handleOf(BlockView::of(loose)));
    EXPECT_EQ(host.discarded, 1);
    EXPECT_EQ(program.scripts, (QList<Block*>{hat}));  // the program lists no stack that is gone
    EXPECT_EQ(host.panel->topViews().size(), 1);
    EXPECT_GE(host.saveMarks, 1);
    EXPECT_FALSE(host.bin->isVisible());

    // the hat is never deleted: it lands at the reset x, at the height where it was let go
    const qreal releasedY = binPoint.y() - 4;
    dragBy(BlockView::of(hat), binPoint - handleOf(BlockView::of(hat)));
    EXPECT_EQ(host.discarded, 1);
    ASSERT_TRUE(BlockView::of(hat));
    EXPECT_EQ(BlockView::of(hat)->parentNode(), host.panel->content());
    EXPECT_EQ(hat->nextBlock()->op, "movingDirection");
    const qreal resetX = std::floor((500 - BlockView::of(hat)->width()) / 2);
    EXPECT_NEAR(hat->x, resetX - kCanvasX, 0.01);
    EXPECT_NEAR(hat->y, std::max<qreal>(5, releasedY - kCanvasY), 0.51);
    EXPECT_EQ(program.scripts, (QList<Block*>{hat}));
}

TEST_F(TouchManageTest, AHatDraggedAloneNeverShowsTheBinAndSnapsToNothing) {
    Block* hat = make("whenGreenFlag");
    Block* other = make("whenGreenFlag");
    show({{hat, {40, 30}}, {other, {40, 150}}});
    app().press(handleOf(BlockView::of(other)));
    step();
    app().move(handleOf(BlockView::of(other)) + QPointF(3, 3));
    EXPECT_TRUE(TouchManage::getInstance().isDragging());
    EXPECT_FALSE(host.bin->isVisible());
    EXPECT_TRUE(host.panel->possibleTargets().isEmpty());
    app().release(handleOf(BlockView::of(other)));
    step();
}

TEST_F(TouchManageTest, ADragScrollsNothingAndASlotUnderTheFingerIsNoTap) {
    Block* move = make("movingDirection");
    show({{chain({make("whenGreenFlag"), move}), {40, 30}}, {make("stopMove"), {900, 600}}});
    BlockArgView* slot = BlockArgView::of(move->args()[1].slot);
    const QPointF start = centre(slot);
    app().press(start);
    for (int i = 1; i <= 10; ++i) {
        step();
        app().move(start + QPointF(0, 8 * i));  // straight down: no sideways travel
    }
    app().release(start + QPointF(0, 80));
    step();
    EXPECT_EQ(host.panel->horizontalScrollPosition(), 0);
    EXPECT_EQ(host.panel->verticalScrollPosition(), 0);
    EXPECT_EQ(slot->inputField(), nullptr);  // no typing began
    EXPECT_EQ(program.scripts.size(), 3);  // the move went loose

    // on blank canvas the same finger scrolls
    const QPointF blank = host.panel->localToGlobal(QPointF(450, 250));
    app().press(blank);
    for (int i = 1; i <= 5; ++i) {
        step();
        app().move(blank - QPointF(10 * i, 10 * i));
    }
    app().release(blank - QPointF(50, 50));
    step();
    EXPECT_EQ(host.panel->horizontalScrollPosition(), 50);
    EXPECT_EQ(host.panel->verticalScrollPosition(), 50);
    EXPECT_EQ(host.panel->recordedScroll(), QPointF(50, 50));
}

TEST_F(TouchManageTest, TheDropUsesTheTargetFoundBeforeTheLastStepMoved) {
    Block* hat = make("whenGreenFlag");
    show({{hat, {40, 30}}});
    Block* b = make("stopMove");
    palette()->addChild(BlockView::make(b));
    BlockView* hv = BlockView::of(hat);
    const QPointF target = hv->localToGlobal(QPointF(0, hv->baseShape()->nextBlockY() - 3));
    const QPointF grabAt = handleOf(BlockView::of(b));
    const QPointF offsetInBlock = grabAt - BlockView::of(b)->localToGlobal(QPointF());
    app().press(grabAt);
    step();
    app().move(grabAt + QPointF(2, 2));           // grab
    step();
    app().move(target + offsetInBlock);           // over the target
    step();
    app().move(target + offsetInBlock + QPointF(0, 200));  // feedback updated at the target, then moved away
    app().release(target + offsetInBlock + QPointF(0, 200));
    step();
    ASSERT_NE(hat->nextBlock(), nullptr);
    EXPECT_EQ(hat->nextBlock()->op, "stopMove");
}

}  // namespace
