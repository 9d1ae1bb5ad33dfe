// The block model alone: no view is made in these tests, as for the project reader and runner.
#include <gtest/gtest.h>

#include <memory>

#include "program/Block.h"
#include "program/BlockArg.h"

namespace {

using BlockPtr = std::unique_ptr<Block>;

// Builds blocks from spec strings, edits them through setArg(), the insert calls and
// removeBlock(), and checks the values, flags and links that result. A spec mixes labels with
// slots such as %n or %m.motor, and args() has one entry per slot, holding either the slot or a
// reporter put in its place. Stacks run through nextBlock(), mouths hang on subStack1() and
// subStack2(), and parentBlock() leads back up. A block owns what is attached to it, so a test
// keeps just the top in a BlockPtr, and a block taken out again needs an owner of its own.
BlockPtr cmd(const QString& spec, const QString& op = QStringLiteral("0")) {
    return std::make_unique<Block>(spec, QStringLiteral(" "), 0x73BE6A, op);
}
// The spec also serves as the op, so a test can recognise the block by either. The pointer is bare
// because the block it gets attached to takes it over.
Block* raw(const QString& spec, const QString& type = QStringLiteral(" ")) {
    return new Block(spec, type, 0x73BE6A, spec);
}

TEST(BlockSlots, NewSlotsStartWithTheirKindsValue) {
    Block b(QStringLiteral("%n %s %b %m.motor %d.angle %p.x"), QStringLiteral(" "), 0x73BE6A);
    const auto& a = b.args();
    ASSERT_EQ(a.size(), 6);
    EXPECT_EQ(a[0].slot->argValue, QVariant(QStringLiteral("1")));
    EXPECT_EQ(a[1].slot->argValue, QVariant(QStringLiteral("0")));
    EXPECT_EQ(a[2].slot->argValue, QVariant(false));
    EXPECT_EQ(a[3].slot->argValue, QVariant(QString()));
    EXPECT_EQ(a[4].slot->argValue, QVariant(QStringLiteral("1")));
    EXPECT_EQ(a[5].slot->argValue, QVariant(QString()));
    EXPECT_EQ(a[0].slot->numberType, BlockArg::NT_FLOAT);
    EXPECT_EQ(a[1].slot->numberType, BlockArg::NT_NOT_NUMBER);
    // typed slots are white, the rest darkened block colour
    EXPECT_EQ(a[0].slot->color(), 0xFFFFFF);
    EXPECT_TRUE(a[1].slot->isEditable);
    // The darkening lowers each channel to a little over nine tenths: 0x73 to 0x69 is 115 to 105,
    // 0xBE to 0xAE is 190 to 174, and 0x6A to 0x61 is 106 to 97.
    EXPECT_EQ(a[3].slot->color(), 0x69AE61);
    EXPECT_FALSE(a[3].slot->isEditable);
}

TEST(BlockSlots, DefaultsReplaceInitialValuesUpToTheSlotCount) {
    // fewer defaults than slots: the rest keep their start value
    Block few(QStringLiteral("%n + %n"), QStringLiteral("r"), 0x3F5482, QStringLiteral("+"), {QString()});
    // An empty string is a default like any other and replaces the "1" a %n slot starts with; only
    // a slot with no entry in the list keeps its start value.
    EXPECT_EQ(few.argValue(0), QVariant(QString()));
    EXPECT_EQ(few.argValue(1), QVariant(QStringLiteral("1")));
    // more defaults than slots: the extra ones are kept as the list but set nowhere
    Block many(QStringLiteral("wait %n secs"), QStringLiteral(" "), 0x73BE6A, QStringLiteral("wait:elapsed:from:"),
               {1.5, 7, QStringLiteral("x")});
    EXPECT_EQ(many.args().size(), 1);
    EXPECT_EQ(many.argValue(0), QVariant(QStringLiteral("1.5")));  // typed slots hold text
    EXPECT_EQ(many.defaultArgValues.size(), 3);
}

TEST(BlockSlots, MenuSlotKeepsTheUntranslatedItem) {
    Block b(QStringLiteral("turn %m.direction"), QStringLiteral(" "), 0xF6AA4F, QStringLiteral("t"),
            {QStringLiteral("to the left")});
    BlockArg* slot = b.args()[0].slot;
    EXPECT_EQ(slot->argValue, QVariant(QStringLiteral("to the left")));
    ASSERT_TRUE(slot->labelOrNull().has_value());
    EXPECT_EQ(*slot->labelOrNull(), QStringLiteral("to the left"));  // English: shown as is
    // With two arguments the first is the value the program works with and the second is merely
    // the label on the slot, so a translated label does not get into the stored value.
    slot->setArgValue(QStringLiteral("forward"), QStringLiteral("vorwärts"));
    EXPECT_EQ(slot->argValue, QVariant(QStringLiteral("forward")));
    EXPECT_EQ(slot->shownText(), QStringLiteral("vorwärts"));
    // The temporary block lives until the end of the full expression, so its slot can still be
    // read here.
    EXPECT_FALSE(Block(QStringLiteral("%n")).args()[0].slot->labelOrNull().has_value());  // no label: none
}

TEST(BlockSlots, TypedSlotsHoldWhatTheyShow) {
    Block b(QStringLiteral("%n %s"));
    b.setArg(0, 200);
    // An invalid QVariant becomes empty text in a typed slot; it does not bring back the start
    // value "0".
    b.setArg(1, QVariant());
    EXPECT_EQ(b.argValue(0), QVariant(QStringLiteral("200")));
    EXPECT_EQ(b.argValue(1), QVariant(QString()));
    // Unlike a menu slot, a typed slot has no separate value behind its label: the label "five"
    // wins over the 5 and becomes the argument.
    b.args()[0].slot->setArgValue(5, QStringLiteral("five"));
    EXPECT_EQ(b.argValue(0), QVariant(QStringLiteral("five")));
    b.setArg(2, 9);  // beyond the slots: ignored
    b.setArg(-1, 9);
    EXPECT_EQ(b.args().size(), 2);
}

TEST(BlockSlots, UserEditsMarkTheProjectSystemEditsDoNot) {
    int marks = 0;
    BlockArg::userChanged = [&] { ++marks; };
    // Built after the hook is set, so the two defaults would be counted if setting them marked the
    // project.
    Block b(QStringLiteral("go %n %m.motor"), QStringLiteral(" "), 0xF6AA4F, QStringLiteral("g"), {3, QStringLiteral("left")});
    b.setArg(0, 4);
    EXPECT_EQ(marks, 0);
    b.args()[0].slot->userTyped(QStringLiteral("42"));
    b.args()[1].slot->userChose(QStringLiteral("right"));
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(b.argValue(0), QVariant(QStringLiteral("42")));
    EXPECT_EQ(b.argValue(1), QVariant(QStringLiteral("right")));
    // The hook refers to the local counter, so it has to be cleared before this test returns.
    BlockArg::userChanged = nullptr;
}

// The code handed to the constructor and the one the block keeps differ for "R" alone, which is
// stored as "r"; after that isRequester is what still tells the two apart.
struct TypeCase {
    const char* type;
    const char* storedType;
    bool reporter, hat, asyncHat, terminal, requester;
};

// Whether a reporter of a robot's table asks the robot is not the block's to know: the
// interpreter that runs it says (RequestReplyTest).
TEST(BlockTypes, FlagsFollowTheTypeCode) {
    const TypeCase cases[] = {
        {" ", " ", false, false, false, false, true},  {"", "", false, false, false, false, true},
        {"w", "w", false, false, false, false, true},  {"b", "b", true, false, false, false, false},
        {"r", "r", true, false, false, false, false},  {"R", "r", true, false, false, false, true},
        {"h", "h", false, true, false, false, false},  {"H", "H", false, true, true, false, false},
        {"c", "c", false, false, false, false, false}, {"cf", "cf", false, false, false, true, false},
        {"e", "e", false, false, false, false, false}, {"f", "f", false, false, false, true, false},
        {"o", "o", false, false, false, false, false}, {"z", "z", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // All cases share one op, so the flags can come only from the type code.
        Block b(QStringLiteral("x"), QString::fromLatin1(c.type), 0x4B9FCE, QStringLiteral("ValueOfUltrasonic"));
        const std::string what = std::string("type '") + c.type + "'";
        EXPECT_EQ(b.type, QString::fromLatin1(c.storedType)) << what;
        EXPECT_EQ(b.isReporter, c.reporter) << what;
        EXPECT_EQ(b.isHat, c.hat) << what;
        EXPECT_EQ(b.isAsyncHat, c.asyncHat) << what;
        EXPECT_EQ(b.isTerminal, c.terminal) << what;
        EXPECT_EQ(b.isRequester, c.requester) << what;
    }
}

TEST(BlockTypes, HeadlessBlockHasOnlyItsNames) {
    // kHeadless goes in the place of the colour and stops the setup: the spec is not split into
    // labels and slots, and the code "r" does not set isReporter.
    Block b(QStringLiteral("go %n"), QStringLiteral("r"), Block::kHeadless, QStringLiteral("go:"));
    EXPECT_TRUE(b.headless());
    EXPECT_EQ(b.op, QStringLiteral("go:"));
    EXPECT_TRUE(b.labelsAndArgs().isEmpty());
    EXPECT_FALSE(b.isReporter);
}

TEST(BlockTypes, BuildsFromATableRow) {
    const BlockSpec row{QStringLiteral("move %m.direction speed %n"), QStringLiteral(" "), 2, QStringLiteral("move:speed:"),
                        {QStringLiteral("backward"), 80}};
    Block b(row, 0xF6AA4F);
    EXPECT_EQ(b.op, row.op);
    EXPECT_EQ(b.color(), 0xF6AA4F);
    EXPECT_EQ(b.argValue(0), QVariant(QStringLiteral("backward")));
    EXPECT_EQ(b.argValue(1), QVariant(QStringLiteral("80")));
    // The default list keeps its own types, here the number 80, while the slot made from it holds
    // the text "80".
    EXPECT_EQ(b.defaultArgValues, row.defaults);
}

// --- stacks ----------------------------------------------------------------------------

QStringList chain(Block* b) {
    QStringList out;
    // Follows the stack downward only and does not enter mouths or slots. A null start gives an
    // empty list, so an empty mouth can be passed in directly.
    for (; b; b = b->nextBlock()) out << b->spec;
    return out;
}

TEST(BlockStacks, EmptyCBlockDroppedMidStackWrapsWhatFollows) {
    BlockPtr a = cmd(QStringLiteral("a"));
    a->insertBlock(raw(QStringLiteral("b")));
    a->nextBlock()->insertBlock(raw(QStringLiteral("c")));
    Block* loop = raw(QStringLiteral("repeat"), QStringLiteral("c"));
    // Before this the stack is a, b, c. The loop goes in right below a, and as its mouth is empty,
    // b with c below it moves into the mouth and not under the loop.
    a->insertBlock(loop);
    EXPECT_EQ(chain(a.get()), (QStringList{"a", "repeat"}));
    EXPECT_EQ(chain(loop->subStack1()), (QStringList{"b", "c"}));
    EXPECT_EQ(loop->subStack1()->parentBlock(), loop);
}

TEST(BlockStacks, OccupiedCBlockPutsWhatFollowsBelowItsLastBlock) {
    BlockPtr a = cmd(QStringLiteral("a"));
    a->insertBlock(raw(QStringLiteral("b")));
    Block* loop = raw(QStringLiteral("repeat"), QStringLiteral("c"));
    loop->insertBlockSub1(raw(QStringLiteral("inner")));
    loop->insertBlock(raw(QStringLiteral("after")));
    // Here the mouth already holds a block, so b is not wrapped: it goes to the end of the stack
    // the loop brings along, below "after", and the mouth stays as it was.
    a->insertBlock(loop);
    EXPECT_EQ(chain(a.get()), (QStringList{"a", "repeat", "after", "b"}));
    EXPECT_EQ(chain(loop->subStack1()), (QStringList{"inner"}));
}

TEST(BlockStacks, SubstackInsertPushesOldContentDown) {
    BlockPtr e(raw(QStringLiteral("if"), QStringLiteral("e")));
    e->insertBlockSub2(raw(QStringLiteral("x")));
    // An insert into a mouth goes to its head: y becomes the first block and x, which was there,
    // continues below it. The other mouth is not touched.
    e->insertBlockSub2(raw(QStringLiteral("y")));
    EXPECT_EQ(chain(e->subStack2()), (QStringList{"y", "x"}));
    EXPECT_EQ(e->subStack1(), nullptr);
    EXPECT_EQ(e->elseLabel(), QStringLiteral("else"));
}

TEST(BlockStacks, AboveAndAroundMakeTheNewBlockTheTop) {
    BlockPtr script = cmd(QStringLiteral("s"));
    script->x = 100;
    script->y = 50;
    auto* hat = raw(QStringLiteral("when"), QStringLiteral("h"));
    script->insertBlockAbove(hat);
    // The hat now owns the script, so the script's pointer gives it up and the hat gets the owner;
    // with both owned, the script would be deleted twice.
    Block* top = script.release();
    BlockPtr owner(hat);
    EXPECT_EQ(top->topBlock(), hat);
    // The new top takes over the x of the block it was put on, as a script's position belongs to
    // its top block.
    EXPECT_EQ(hat->x, 100);
    EXPECT_EQ(chain(hat), (QStringList{"when", "s"}));

    BlockPtr lone = cmd(QStringLiteral("t"));
    lone->x = 40;
    auto* loop = raw(QStringLiteral("forever"), QStringLiteral("cf"));
    lone->insertBlockAround(loop);
    Block* inner = lone.release();
    BlockPtr owner2(loop);
    EXPECT_EQ(loop->subStack1(), inner);
    // The wrapper's x is 15 less than that of the block it wraps: 40 - 15 = 25.
    EXPECT_EQ(loop->x, 25);
}

TEST(BlockStacks, AttachingABlockInsideItselfIsRefused) {
    BlockPtr loop(raw(QStringLiteral("forever"), QStringLiteral("c")));
    Block* inner = raw(QStringLiteral("x"));
    loop->insertBlockSub1(inner);
    // The loop already contains inner, so each of these joins would close a ring, in which walks
    // over the stack would not end and blocks would own themselves. They are refused, and the
    // links stay as they were.
    inner->insertBlock(loop.get());
    inner->insertBlockSub1(loop.get());
    inner->insertBlock(inner);
    EXPECT_EQ(loop->parentBlock(), nullptr);
    EXPECT_EQ(inner->nextBlock(), nullptr);
    auto* rep = new Block(QStringLiteral("%n"), QStringLiteral("r"), 1, QStringLiteral("r"));
    rep->setArg(0, rep);
    EXPECT_EQ(rep->parentBlock(), nullptr);
    // The refused reporter was not taken over, so it still belongs to the test.
    delete rep;
}

TEST(BlockStacks, RemoveBlockHandsTheBlockBackAndUnlinks) {
    BlockPtr a = cmd(QStringLiteral("a"));
    a->insertBlock(raw(QStringLiteral("b")));
    // Takes ownership before the block is unlinked. removeBlock() does not delete, and once it has
    // cut the link the two pointers own separate blocks.
    BlockPtr b(a->nextBlock());
    a->removeBlock(b.get());
    EXPECT_EQ(a->nextBlock(), nullptr);
    EXPECT_EQ(b->parentBlock(), nullptr);
    a->removeBlock(b.get());  // no longer ours: nothing happens
    // A block with nothing below it is its own bottom block, so the result here is not null.
    EXPECT_EQ(a->bottomBlock(), a.get());
}

// The value left behind is the start value of the slot's kind, not what was there before the
// reporter went in.
struct PullCase {
    const char* spec;
    const char* reporterType;
    QVariant leftValue;
};

TEST(BlockStacks, PullingAReporterOutLeavesAFreshSlot) {
    const PullCase cases[] = {
        {"go %n", "r", QStringLiteral("1")},
        {"say %s", "r", QStringLiteral("0")},
        {"if %b", "b", false},
    };
    for (const auto& c : cases) {
        BlockPtr b = cmd(QString::fromLatin1(c.spec));
        // Puts in a value that differs from the start values, so a slot that brought back its
        // earlier content would be noticed.
        b->setArg(0, 77);
        auto* rep = new Block(QStringLiteral("v"), QString::fromLatin1(c.reporterType), 0x666697, QStringLiteral("v"));
        b->setArg(0, rep);
        ASSERT_TRUE(b->args()[0].isBlock()) << c.spec;
        // Index 1 is the slot, since the label before it is item 0. argType() answers with the
        // slot's token, such as "%n", even while a reporter fills it.
        EXPECT_EQ(b->argType(rep), b->labelsAndArgs()[1].token);
        b->removeBlock(rep);
        BlockPtr owned(rep);
        ASSERT_NE(b->args()[0].slot, nullptr) << c.spec;
        EXPECT_EQ(b->argValue(0), c.leftValue) << c.spec;
        EXPECT_EQ(rep->parentBlock(), nullptr);
    }
}

TEST(BlockStacks, ReplacingAReporterSetsTheOldOneLoose) {
    BlockPtr b = cmd(QStringLiteral("go %n"));
    auto* first = new Block(QStringLiteral("a"), QStringLiteral("r"), 1, QStringLiteral("a"));
    auto* second = new Block(QStringLiteral("b"), QStringLiteral("r"), 1, QStringLiteral("b"));
    // A slot gives way to the reporter and is not handed back, hence nullptr; when a reporter
    // gives way, as in the next call, it is returned and the caller must own it.
    EXPECT_EQ(b->replaceArgWithBlock(b->args()[0].slot, first), nullptr);
    BlockPtr loose(b->replaceArgWithBlock(first, second));
    EXPECT_EQ(loose.get(), first);
    EXPECT_EQ(first->parentBlock(), nullptr);
    EXPECT_EQ(b->args()[0].block, second);
    // a foreign item changes nothing
    BlockPtr other = cmd(QStringLiteral("x %n"));
    auto* third = new Block(QStringLiteral("c"), QStringLiteral("r"), 1, QStringLiteral("c"));
    // Null means here that nothing was replaced, the same answer as for a filled slot. Only the
    // parent tells the cases apart: third has none, so it is still the caller's to delete.
    EXPECT_EQ(b->replaceArgWithBlock(other->args()[0].slot, third), nullptr);
    EXPECT_EQ(third->parentBlock(), nullptr);
    delete third;
}

TEST(BlockStacks, TraversalOrderIsSelfArgsSubstacksNext) {
    BlockPtr e(raw(QStringLiteral("if %b"), QStringLiteral("e")));
    auto* cond = new Block(QStringLiteral("%n < %n"), QStringLiteral("b"), 1, QStringLiteral("cond"));
    // A reporter inside a reporter: the walk has to finish cond and its argument before it enters
    // the mouths.
    cond->setArg(1, new Block(QStringLiteral("inArg"), QStringLiteral("r"), 1, QStringLiteral("inArg")));
    e->setArg(0, cond);
    e->insertBlockSub1(raw(QStringLiteral("then")));
    e->insertBlockSub2(raw(QStringLiteral("else")));
    e->insertBlock(raw(QStringLiteral("next")));
    QStringList order;
    e->allBlocksDo([&](Block* b) { order << b->op; });
    EXPECT_EQ(order, (QStringList{"if %b", "cond", "inArg", "then", "else", "next"}));
    // topBlock() climbs through slots as well as stacks and mouths, here from inArg over cond to
    // the outer block.
    EXPECT_EQ(cond->args()[1].block->topBlock(), e.get());
    EXPECT_EQ(e->subStack1()->topBlock(), e.get());
}

TEST(BlockDuplicate, CopiesTheTreeButNotIdsOrReplies) {
    BlockPtr loop(raw(QStringLiteral("repeat %n"), QStringLiteral("c")));
    loop->setArg(0, 3);
    loop->insertBlockSub1(new Block(QStringLiteral("turn %m.direction"), QStringLiteral(" "), 1, QStringLiteral("turn"),
                                    {QStringLiteral("to the left")}));
    loop->insertBlock(raw(QStringLiteral("say %s")));
    loop->nextBlock()->setArg(0, new Block(QStringLiteral("dist"), QStringLiteral("R"), 1, QStringLiteral("dist")));
    loop->x = 12;
    loop->y = 34;
    // The numbers start at 1 so that no original has the ID 0 expected in the copy; likewise the
    // state and the reply are given values a copied block would betray.
    loop->allBlocksDo([n = 1u](Block* b) mutable {
        b->ID = n++;
        b->requestState = 1;
        b->response = 9;
    });
    BlockPtr copy(loop->duplicate(false, false));
    QStringList ops;
    copy->allBlocksDo([&](Block* b) {
        ops << b->op;
        EXPECT_EQ(b->ID, 0u) << b->op.toStdString();
        EXPECT_EQ(b->requestState, 0);
        EXPECT_FALSE(b->response.isValid());
    });
    EXPECT_EQ(ops, (QStringList{"repeat %n", "turn", "say %s", "dist"}));
    EXPECT_EQ(copy->argValue(0), QVariant(QStringLiteral("3")));
    EXPECT_EQ(copy->subStack1()->argValue(0), QVariant(QStringLiteral("to the left")));
    Block* dist = copy->nextBlock()->args()[0].block;
    ASSERT_NE(dist, nullptr);
    // The reporter in the slot is a block of its own in the copy, so the two trees share nothing
    // here and can be deleted separately.
    EXPECT_NE(dist, loop->nextBlock()->args()[0].block);
    EXPECT_TRUE(dist->isRequester);  // copied, though the type was stored as "r"
    EXPECT_EQ(copy->x, 12);
    EXPECT_EQ(copy->y, 34);
}

TEST(BlockRequests, RecollectingArgsDropsAHeldReply) {
    struct Case {
        int before;
        bool requester;
        int after;
    };
    // Only state 2 on a requester falls back to 0. State 1 stays on a requester, and a block that
    // is no requester keeps even state 2.
    for (const Case c : {Case{2, true, 0}, Case{1, true, 1}, Case{2, false, 2}}) {
        BlockPtr b = cmd(QStringLiteral("x %n"));
        b->isRequester = c.requester;
        b->requestState = c.before;
        b->collectArgs();
        EXPECT_EQ(b->requestState, c.after);
    }
    BlockPtr b = cmd(QStringLiteral("x %n"));
    // The type " " makes this block a requester already, so a plain setArg() is enough to drop the
    // state from 2 to 0.
    b->requestState = 2;
    b->setArg(0, 5);
    EXPECT_EQ(b->requestState, 0);
    b->requestState = 2;
    (void)b->args();  // reading the arguments keeps the reply
    EXPECT_EQ(b->requestState, 2);
}

TEST(BlockProcedures, DefinitionHoldsADeclarationWithParameters) {
    Block def(QStringLiteral("jump %n if %b"), QStringLiteral("p"), Block::kProcedureColor, QStringLiteral("procDef"));
    def.parameterNames = {QStringLiteral("height"), QStringLiteral("ok")};
    def.defaultArgValues = {1, false};
    // The names and defaults are assigned after the constructor has read the spec, so the same
    // spec is set once more with them in place.
    def.setSpec(QStringLiteral("jump %n if %b"));
    // The definition has one argument although its spec names two slots: the declaration block
    // takes that place and holds the two parameters itself.
    ASSERT_EQ(def.args().size(), 1);
    Block* decl = def.args()[0].block;
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->op, QStringLiteral("proc_declaration"));
    EXPECT_TRUE(decl->isEmbeddedInProcHat());
    ASSERT_EQ(decl->args().size(), 2);
    // The kind of slot decides the type of the parameter block: %n gives a reporter "r" and %b a
    // boolean "b". parameterIndex counts from 0 in the order of the spec.
    EXPECT_EQ(decl->args()[0].block->type, QStringLiteral("r"));
    EXPECT_EQ(decl->args()[1].block->type, QStringLiteral("b"));
    EXPECT_EQ(decl->args()[1].block->parameterIndex, 1);
    EXPECT_TRUE(decl->args()[0].block->isEmbeddedParameter());
}

}  // namespace

namespace {
// A stack far longer than the call stack is deep: built, walked, copied and deleted in loops.
TEST(BlockChains, AVeryLongStackIsWalkedCopiedAndDeletedWithoutRecursingDownIt) {
    // One call frame per block would exhaust a usual call stack at this length, so each operation
    // here has to loop along nextBlock().
    constexpr int kLength = 200000;
    auto top = std::make_unique<Block>(QStringLiteral("wait %n secs"), QStringLiteral(" "), 0x73BE6A,
                                       QStringLiteral("wait:elapsed:from:"));
    // Joined bottom up, as a reader does, so each join is cheap.
    std::vector<Block*> chain;
    for (int i = 1; i < kLength; ++i) chain.push_back(new Block(QStringLiteral("forever"), QStringLiteral(" "), 0x73BE6A));
    // The index is unsigned and i - 1 is used, so the loop stops at 1. The 199999 blocks are
    // joined from the end, then hung under top, which makes 200000.
    for (size_t i = chain.size() - 1; i > 0; --i) chain[i - 1]->insertBlock(chain[i]);
    top->insertBlock(chain.front());
    int seen = 0;
    top->allBlocksDo([&seen](Block*) { ++seen; });
    EXPECT_EQ(seen, kLength);
    std::unique_ptr<Block> copy(top->duplicate());
    int copied = 0;
    copy->allBlocksDo([&copied](Block*) { ++copied; });
    EXPECT_EQ(copied, kLength);
    // Checks the far end of the copy in both directions: the last block's parent must be the one
    // whose next block it is.
    EXPECT_EQ(copy->bottomBlock()->parentBlock()->nextBlock(), copy->bottomBlock());
}

// setArg() takes over a reporter even when the index fits no slot, so the caller must not use or
// delete it afterwards. A plain value with such an index is simply ignored.
TEST(BlockChains, AReporterHandedToASlotTheBlockLacksIsTakenAndDeleted) {
    Block b(QStringLiteral("wait %n secs"), QStringLiteral(" "), 0x73BE6A, QStringLiteral("wait:elapsed:from:"));
    auto* reporter = new Block(QStringLiteral("%n + %n"), QStringLiteral("r"), 0x3F5482, QStringLiteral("+"));
    b.setArg(5, reporter);  // no slot 5: the block is deleted rather than lost (the sanitizer build sees a leak)
    EXPECT_EQ(b.args().size(), 1);
    EXPECT_FALSE(b.args()[0].isBlock());
}
}  // namespace
