// The script canvas: showing and numbering a program, the drop targets a carried block finds,
// the nearest-target rule with its thresholds, which reporters fit which slots, and what a drop
// does to the stacks and to the program's scripts.
#include "DragFixture.h"

namespace {

class ScriptsPanelTest : public DragTest {};

QList<quint32> ids(ProgramObj& p) {
    QList<quint32> out;
    p.allBlocksDo([&](Block* b) { out << b->ID; });
    return out;
}

TEST_F(ScriptsPanelTest, ShowingAProgramNumbersItsBlocksInTraversalOrderFromOne) {
    // hat, if-else (with a reporter in its slot), a move in each branch, then a wait: 6 blocks,
    // and a loose stack of one: 7
    Block* choice = make("doIfElse");
    choice->setArg(0, make("ObstaclesFind"));
    choice->insertBlockSub1(make("movingDirection"));
    choice->insertBlockSub2(make("movingDirection"));
    Block* hat = chain({make("whenGreenFlag"), choice, make("wait:elapsed:from:")});
    show({{hat, {40, 30}}, {make("stopMove"), {300, 30}}});
    EXPECT_EQ(ids(program), (QList<quint32>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(choice->args()[0].block->ID, 3u);
    EXPECT_EQ(choice->subStack2()->ID, 5u);
    EXPECT_EQ(host.panel->nextID, 8u);

    // another program starts again at 1
    program.scripts.clear();
    show({{make("whenGreenFlag"), {40, 30}}});
    EXPECT_EQ(ids(program), (QList<quint32>{1}));
    EXPECT_EQ(host.panel->topViews().size(), 1);  // what lay there before is gone
}

TEST_F(ScriptsPanelTest, EveryDroppedBlockTakesTheNextNumberAndTheBlocksBelowKeepTheirs) {
    Block* hat = chain({make("whenGreenFlag"), make("movingDirection"), make("stopMove"), make("ServoAngle")});
    show({{hat, {40, 30}}});
    Block* second = hat->nextBlock();
    BlockView* carried = carry(second, QPointF(400, 250));
    EXPECT_TRUE(host.panel->handleDrop(carried));
    EXPECT_EQ(second->ID, 5u);
    EXPECT_EQ(second->nextBlock()->ID, 3u);
    EXPECT_EQ(second->nextBlock()->nextBlock()->ID, 4u);
    // the loose stack is now a script of its own, after the hat's
    EXPECT_EQ(program.scripts, (QList<Block*>{hat, second}));
    EXPECT_EQ(host.saveMarks, 1);

    Block* fresh = make("stopMove");
    EXPECT_EQ(fresh->ID, 0u);
    host.panel->handleDrop(carry(fresh, QPointF(300, 100)));
    EXPECT_EQ(fresh->ID, 6u);
}

TEST_F(ScriptsPanelTest, CommandStacksSnapBelow30AndHorizontalOffsetsCountHalf) {
    Block* hat = make("whenGreenFlag");
    show({{hat, {40, 30}}});
    Block* last = hat;  // a hat alone offers one target: below it
    const QPointF below = inLayer(BlockView::of(last), QPointF(0, BlockView::of(last)->baseShape()->nextBlockY() - 3));
    struct Case {
        QPointF offset;
        bool snaps;
    };
    for (const Case& c : {Case{{0, 29}, true}, Case{{0, 30}, false}, Case{{0, -29.5}, true}, Case{{58, 0}, true},
                          Case{{60, 0}, false}, Case{{20, 19.5}, true}, Case{{20, 20}, false}}) {
        BlockView* v = carry(make("stopMove"), below + c.offset);
        host.panel->updateFeedbackFor(v);
        const auto t = host.panel->nearestTarget();
        EXPECT_EQ(t.has_value(), c.snaps) << c.offset.x() << "," << c.offset.y();
        if (t) {
            EXPECT_EQ(t->block, last);
            EXPECT_EQ(t->kind, ScriptsPanel::INSERT_NORMAL);
        }
        EXPECT_EQ(host.panel->feedbackShape()->isVisible(), c.snaps);
        host.panel->draggingDone();
        delete v->block();
    }
}

TEST_F(ScriptsPanelTest, ReportersSnapBelow15AndOnlyIntoSlotsThatTakeThem) {
    Block* choice = make("doIfElse");
    Block* move = make("movingDirection");  // "Move %m.direction ,speed %n"
    Block* hat = chain({make("whenGreenFlag"), choice, move});
    show({{hat, {40, 30}}});
    const QPointF boolSlot = inLayer(BlockArgView::of(choice->args()[0].slot));
    const QPointF numberSlot = inLayer(BlockArgView::of(move->args()[1].slot));
    struct Case {
        const char* reporter;
        QPointF at;
        BlockArg* expected;  // null: no snap
    };
    const Case cases[] = {
        {"ValueOfUltrasonic", numberSlot + QPointF(0, 14), move->args()[1].slot},
        {"ValueOfUltrasonic", numberSlot + QPointF(0, 15), nullptr},
        {"ObstaclesFind", numberSlot + QPointF(0, 14), move->args()[1].slot},  // a boolean fits a number slot
        {"ObstaclesFind", boolSlot, choice->args()[0].slot},
        {"ValueOfUltrasonic", boolSlot, nullptr},  // a round reporter does not fit a boolean slot
        {"ValueOfUltrasonic", inLayer(BlockArgView::of(move->args()[0].slot)), nullptr},  // nor a menu
    };
    for (const Case& c : cases) {
        BlockView* v = carry(make(c.reporter), c.at);
        host.panel->updateFeedbackFor(v);
        const auto t = host.panel->nearestTarget();
        EXPECT_EQ(t ? t->slot : nullptr, c.expected) << c.reporter << " " << c.at.y();
        host.panel->draggingDone();
        delete v->block();
    }
}

TEST_F(ScriptsPanelTest, TheNearestTargetWinsAndATieKeepsTheFirst) {
    // two hats whose below targets are 41 apart: one target each
    Block* a = make("whenGreenFlag");
    Block* b = make("whenGreenFlag");
    show({{a, {40, 30}}, {b, {40, 71}}});
    const QPointF belowA = inLayer(BlockView::of(a), QPointF(0, BlockView::of(a)->baseShape()->nextBlockY() - 3));
    const QPointF belowB = inLayer(BlockView::of(b), QPointF(0, BlockView::of(b)->baseShape()->nextBlockY() - 3));
    const qreal mid = (belowA.y() + belowB.y()) / 2;
    BlockView* v = carry(make("stopMove"), QPointF(belowA.x(), mid));
    host.panel->updateFeedbackFor(v);
    ASSERT_TRUE(host.panel->nearestTarget());
    EXPECT_EQ(host.panel->nearestTarget()->block, a);  // 20.5 from each: the first found stays
    v->moveTo(belowA.x(), mid + 0.2);  // 20.7 from a, 20.3 from b
    host.panel->updateFeedbackFor(v);
    EXPECT_EQ(host.panel->nearestTarget()->block, a);  // b must beat a's whole-number part, 20
    v->moveTo(belowA.x(), mid + 0.6);  // 21.1 and 19.9
    host.panel->updateFeedbackFor(v);
    EXPECT_EQ(host.panel->nearestTarget()->block, b);
    host.panel->draggingDone();
    delete v->block();
}

TEST_F(ScriptsPanelTest, ABlockLeftOfTheScreenEdgeSnapsNowhere) {
    Block* hat = chain({make("whenGreenFlag")});
    show({{hat, {0, 30}}});
    const QPointF below = inLayer(BlockView::of(hat), QPointF(0, BlockView::of(hat)->baseShape()->nextBlockY() - 3));
    BlockView* v = carry(make("stopMove"), QPointF(-1, below.y()));
    host.layer->setX(0);
    host.panel->updateFeedbackFor(v);
    EXPECT_FALSE(host.panel->nearestTarget());
    v->moveTo(0, below.y());
    host.panel->updateFeedbackFor(v);
    EXPECT_EQ(host.panel->nearestTarget().has_value(), below.x() < 30 * 2);
    host.panel->draggingDone();
    delete v->block();
}

TEST_F(ScriptsPanelTest, AStackEndingInAFinalBlockOnlyGoesWhereNothingFollows) {
    Block* inner = make("movingDirection");
    Block* loop = make("doForever");
    loop->insertBlockSub1(inner);
    Block* hat = chain({make("whenGreenFlag"), make("stopMove"), make("ServoAngle")});
    Block* loose = chain({make("stopMove"), make("ServoAngle")});
    show({{hat, {40, 30}}, {loose, {40, 200}}});
    auto kindsFor = [&](Block* carried) {
        QList<std::pair<Block*, int>> out;
        BlockView* v = carry(carried, QPointF(300, 250));
        for (const auto& t : host.panel->possibleTargets()) out << std::make_pair(t.block, t.kind);
        host.panel->draggingDone();
        delete v->block();
        return out;
    };
    // "stop all scripts" ends final: only below the last block of each chain
    const auto final = kindsFor(make("stopAll"));
    EXPECT_EQ(final, (QList<std::pair<Block*, int>>{{hat->bottomBlock(), ScriptsPanel::INSERT_NORMAL},
                                                    {loose->bottomBlock(), ScriptsPanel::INSERT_NORMAL}}));
    // a forever with a filled mouth is final too
    const auto filled = kindsFor(loop);
    EXPECT_EQ(filled, final);
    // an empty forever may also wrap a stack without a hat and go between blocks
    const auto empty = kindsFor(make("doForever"));
    EXPECT_TRUE(empty.contains(std::make_pair(loose, ScriptsPanel::INSERT_WRAP)));
    EXPECT_FALSE(empty.contains(std::make_pair(hat, ScriptsPanel::INSERT_WRAP)));
    EXPECT_TRUE(empty.contains(std::make_pair(hat->nextBlock(), ScriptsPanel::INSERT_NORMAL)));
    EXPECT_FALSE(empty.contains(std::make_pair(hat, ScriptsPanel::INSERT_ABOVE)));  // nothing goes above a hat
}

TEST_F(ScriptsPanelTest, DropsAttachByKindAndAnEmptyCBlockWrapsWhatFollows) {
    Block* choice = make("doIfElse");
    Block* hat = chain({make("whenGreenFlag"), make("stopMove"), make("ServoAngle"), choice});
    Block* loose = chain({make("stopMove")});
    show({{hat, {40, 30}}, {loose, {300, 150}}});
    auto dropAt = [&](Block* b, Block* target, int kind) {
        BlockView* v = carry(b, QPointF(450, 280));
        for (const auto& t : host.panel->possibleTargets())
            if (t.block == target && t.kind == kind) v->moveTo(t.point.x(), t.point.y());
        host.panel->updateFeedbackFor(v);
        EXPECT_TRUE(host.panel->nearestTarget() && host.panel->nearestTarget()->block == target);
        host.panel->handleDrop(v);
        host.panel->draggingDone();
    };
    // an empty repeat dropped below the first move takes the rest of the stack into its mouth
    Block* repeat = make("doRepeat");
    Block* first = hat->nextBlock();
    Block* servo = first->nextBlock();
    dropAt(repeat, first, ScriptsPanel::INSERT_NORMAL);
    EXPECT_EQ(first->nextBlock(), repeat);
    EXPECT_EQ(repeat->subStack1(), servo);
    EXPECT_EQ(servo->nextBlock(), choice);
    EXPECT_EQ(repeat->nextBlock(), nullptr);

    Block* inSecond = make("movingDirection");
    dropAt(inSecond, choice, ScriptsPanel::INSERT_SUB2);
    EXPECT_EQ(choice->subStack2(), inSecond);

    // a stack of two goes above the loose stack, which stays where it lay
    Block* above = chain({make("ServoAngle"), make("stopMove")});
    const QPointF looseAt = BlockView::of(loose)->localToGlobal(QPointF());
    dropAt(above, loose, ScriptsPanel::INSERT_ABOVE);
    EXPECT_EQ(above->nextBlock()->nextBlock(), loose);
    EXPECT_EQ(BlockView::of(loose)->localToGlobal(QPointF()), looseAt);
    EXPECT_EQ(program.scripts, (QList<Block*>{hat, above}));  // the stack's top changed

    Block* around = make("doForever");
    dropAt(around, above, ScriptsPanel::INSERT_WRAP);
    EXPECT_EQ(around->subStack1(), above);
    EXPECT_EQ(program.scripts, (QList<Block*>{hat, around}));
    // the wrapped stack did not move on the canvas
    EXPECT_NEAR(BlockView::of(around)->x() + 15, 300, 0.01);
}

TEST_F(ScriptsPanelTest, AReporterDroppedOnAReporterSetsTheOldOneLooseBesideTheBlock) {
    Block* move = make("movingDirection");
    Block* old = make("ValueOfUltrasonic");
    move->setArg(1, old);
    show({{chain({make("whenGreenFlag"), move}), {40, 30}}});
    Block* fresh = make("randomFrom:to:");  // not as wide as the old one
    BlockView* v = carry(fresh, inLayer(BlockView::of(old)));
    host.panel->updateFeedbackFor(v);
    ASSERT_TRUE(host.panel->nearestTarget());
    EXPECT_EQ(host.panel->nearestTarget()->block, old);
    // beside the block as it was before the swap, centred on it
    const BlockView* mv = BlockView::of(move);
    const QPointF beside =
        mv->localToGlobal(QPointF(mv->blockWidth() + 5, (mv->blockHeight() - BlockView::of(old)->blockHeight()) / 2));
    host.panel->handleDrop(v);
    EXPECT_EQ(move->args()[1].block, fresh);
    EXPECT_EQ(old->parentBlock(), nullptr);
    ASSERT_TRUE(BlockView::of(old));
    EXPECT_EQ(BlockView::of(old)->parentNode(), host.panel->content());
    EXPECT_EQ(BlockView::of(old)->localToGlobal(QPointF()), beside);
    EXPECT_EQ(QPointF(old->x, old->y), BlockView::of(old)->pos());
    EXPECT_EQ(program.scripts.size(), 2);
    EXPECT_TRUE(program.scripts.contains(old));
}

TEST_F(ScriptsPanelTest, ADropOutsideTheVisibleAreaLandsFiveInsideTheTopLeftPlusTheScroll) {
    show({{make("whenGreenFlag"), {900, 700}}});  // room to scroll
    host.panel->setScrollPosition(100, 50);
    struct Case {
        QPointF at;  // drag layer
        QPointF expected;  // canvas content
    };
    for (const Case& c : {Case{{0, 0}, {105, 55}}, Case{{kCanvasX + 20, kCanvasY + 30}, {120, 80}},
                          Case{{kCanvasX + 700, kCanvasY + 10}, {800, 60}}}) {
        Block* b = make("stopMove");
        BlockView* v = carry(b, c.at);
        host.panel->handleDrop(v);
        EXPECT_EQ(QPointF(b->x, b->y), c.expected) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(v->parentNode(), host.panel->content());
        host.panel->draggingDone();
    }
}

TEST_F(ScriptsPanelTest, PreparingARunClearsEveryRequestState) {
    Block* move = make("movingDirection");
    move->setArg(1, make("ValueOfUltrasonic"));
    show({{chain({make("whenGreenFlag"), move}), {40, 30}}});
    program.allBlocksDo([](Block* b) { b->requestState = 1; });
    host.panel->recoverBlocks(&program);
    program.allBlocksDo([](Block* b) { EXPECT_EQ(b->requestState, 0); });
}

}  // namespace
