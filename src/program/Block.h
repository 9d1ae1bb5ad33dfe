#pragma once
// One block of the language: a node of the program tree the interpreter runs, and, once shown,
// a figure on the script canvas.
//
// Model and figure are split by layer. `Block` holds the program state only (op, spec, type,
// items and slot values, links, flags, request state, reply, ID, the cached run operation) and
// needs no scene, font or picture: the project reader and the command-line runner build and
// run blocks headless. The display layer makes the figure on demand (BlockView::make) and finds
// it again (BlockView::of); the block knows it only as its `BlockObserver`, tells it of every
// edit and asks it the two sizes it needs to put a stack above or around itself. Edits go
// through the model; a block without an observer skips the display work.
//
// Ownership: a block owns what hangs on it (next block, both substacks, reporters in its
// slots) and deletes them with itself, its observer last. Whoever holds a top block (no parent
// block) owns it; when a top block's figure is destroyed (disposed with its pane), it takes the
// block with it. A figure destroyed first clears the block's observer, so the block outlives
// it safely.
//
// `x`/`y` are the block's place in its parent's units: kept by the model so a project can
// store script positions; the figure sets them for inner blocks during layout, and whoever
// moves a top block's figure goes through BlockView::moveTo so both stay in step.
//
// A block registers with the drag manager when its figure is made: a headless block has
// nothing to drag.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "program/BlockSpec.h"
#include "program/Specs.h"

class BlockArg;
class BlockObserver;

class Block {
public:
    // One item of the block's row, left to right: a text label, an icon, a slot, or a reporter
    // block that sits where a slot was. `token` is "label", "icon" or the slot's template token;
    // it survives a reporter taking the slot's place, so a fresh slot can be made when it leaves.
    struct Item {
        enum Kind { Label, Icon, Slot, Reporter };
        Kind kind = Label;
        QString text;  // label text or icon name
        QString token;
        BlockArg* slot = nullptr;
        Block* block = nullptr;
    };
    // An argument item: a slot or a reporter block. The interpreter reads `args()`.
    struct Arg {
        BlockArg* slot = nullptr;
        Block* block = nullptr;
        bool isBlock() const { return block != nullptr; }
    };
    // The run operation the interpreter binds to this block on its first evaluation (or when the
    // block it sits in first looks at it).
    using OpFunction = std::function<QVariant(Block*)>;

    static constexpr int kDefaultColor = 0xD00000;
    static constexpr int kHeadless = -1;
    static constexpr int kProcedureColor = Specs::procedureColor;
    static constexpr int kParameterColor = Specs::parameterColor;

    explicit Block(const QString& spec, const QString& type = QStringLiteral(" "), int color = kDefaultColor,
                   const QString& op = QStringLiteral("0"), const QVariantList& defaults = {});
    // A block of a table row, in its category's colour or the given one.
    explicit Block(const BlockSpec& row);
    Block(const BlockSpec& row, int color);
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // --- program state ---
    QString spec;
    QString type;
    QString op;
    OpFunction opFunction;
    int parameterIndex = -1;
    QStringList parameterNames;
    QVariantList defaultArgValues;
    bool warpProcFlag = false;
    bool isHat = false;
    bool isAsyncHat = false;
    bool isReporter = false;
    bool isTerminal = false;
    // Whether evaluating the block may mean waiting: every command block and an "R" reporter by
    // their type; a reporter whose op is a robot command of the interpreter's model becomes one
    // when that interpreter binds it (only the interpreter knows its model).
    bool isRequester = false;
    int requestState = 0;  // 0 idle, 1 sent, 2 answered (reply in `response`)
    QVariant response;
    quint32 ID = 0;
    double x = 0, y = 0;

    int color() const { return color_; }
    bool headless() const { return color_ == kHeadless; }
    bool hasLoopArrow() const;
    bool isProcDef() const { return op == QLatin1String("procDef"); }

    Block* nextBlock() const { return next_; }
    Block* subStack1() const { return sub1_; }
    Block* subStack2() const { return sub2_; }
    Block* parentBlock() const { return parent_; }
    // Whether the type's outline has a first / second mouth.
    bool canHaveSubstack1() const;
    bool canHaveSubstack2() const;

    const QList<Item>& labelsAndArgs() const { return items_; }
    const QList<Arg>& args() const { return args_; }
    const QList<Arg>& normalizedArgs() const { return args_; }
    int getNormalizedArgIndex(int ltrIndex) const { return ltrIndex; }
    // Inline: the interpreter reads slots through it on every evaluation.
    Arg getNormalizedArg(int ltrIndex) const {
        return ltrIndex >= 0 && ltrIndex < args_.size() ? args_[ltrIndex] : Arg{};
    }
    // The value of argument i: a slot's value, or none for a reporter (which must be run).
    QVariant argValue(int i) const;
    // The template token of an item (slot or reporter) of this block; "" for a foreign one.
    QString argType(const BlockArg* slot) const;
    QString argType(const Block* reporter) const;
    // The else label's text of an if-else block; empty for the others.
    const QString& elseLabel() const { return elseLabel_; }

    // --- building ---
    void setSpec(const QString& newSpec, const QVariantList* defaults = nullptr);
    void setArg(int i, const QVariant& value);
    void setArg(int i, Block* reporter);
    void setDefaults(const QVariantList& defaults);
    // Rebuilds `args` from the items; a held reply of a requester is dropped.
    void collectArgs();

    // --- stacks ---
    void insertBlock(Block* b);
    void insertBlockAbove(Block* b);
    void insertBlockAround(Block* b);
    void insertBlockSub1(Block* b);
    void insertBlockSub2(Block* b);
    // Takes b off this block (next, substack or slot) without deleting it; the caller owns b.
    void removeBlock(Block* b);
    // Puts b in place of an item; a reporter that was there is set loose and returned (the
    // caller owns it; its figure, if any, is taken off this block's figure).
    Block* replaceArgWithBlock(BlockArg* oldArg, Block* b);
    Block* replaceArgWithBlock(Block* oldReporter, Block* b);

    Block* duplicate(bool forClone = false, bool forStage = false) const;
    void allBlocksDo(const std::function<void(Block*)>& f);
    Block* topBlock();
    Block* bottomBlock();

    bool isEmbeddedInProcHat() const;
    bool isEmbeddedParameter() const;

    // --- run highlight: a flag the figure draws at paint time ---
    bool runFeedback() const { return runFeedback_; }
    // Inline: the interpreter asks at every step, and the highlight is mostly as asked already.
    void showRunFeedback() {
        if (!runFeedback_) setRunFeedback(true);
    }
    void hideRunFeedback() {
        if (runFeedback_) setRunFeedback(false);
    }

    // --- figure ---
    // The figure that follows this block's edits; null while the block is not shown. The block
    // deletes it with itself; a figure destroyed first sets it to null.
    BlockObserver* observer() const { return observer_; }
    void setObserver(BlockObserver* o) { observer_ = o; }
    // Called by slots when what they show changed size.
    void argSizeChanged();

    // Splits a template into tokens, the way labels and slots are made from it.
    static QStringList tokenize(const QString& spec);
    // A label's text: backslashes dropped, the character after each kept.
    static QString unescape(const QString& token);
    static bool isIconName(const QString& name);

private:
    void applyType(const QString& typeCode);
    Item itemFor(const QString& token) const;
    BlockArg* makeSlot(const QString& token) const;
    void clearItems();
    void adopt(Block* b);
    void attachAt(Block*& link, Block* b);
    // This block and what is inside it, without the blocks below.
    Block* duplicateAlone() const;
    void appendChain(Block* b, Block* chain);
    void changedLayout();
    void setRunFeedback(bool shown);
    // Whether b holds this block (or is it): attaching b here would make a loop.
    bool wouldLoop(const Block* b) const;
    void detachFromParent();
    int itemIndexOf(const Block* b) const;
    int itemIndexOf(const BlockArg* a) const;

    int color_ = kDefaultColor;
    QList<Item> items_;
    QList<Arg> args_;
    QString elseLabel_;
    Block* next_ = nullptr;
    Block* sub1_ = nullptr;
    Block* sub2_ = nullptr;
    Block* parent_ = nullptr;
    bool runFeedback_ = false;
    bool deleting_ = false;
    BlockObserver* observer_ = nullptr;
};
