/*
 * Keeps one block of a script as a node in a tree: a line of items (labels, icons, slots, nested
 * reporters), up to two mouths and a next block. The line is built from a template, and args_ is a
 * view of items_ that collectArgs rebuilds. A block owns what hangs below it and deletes it. Edits
 * must keep the child's parent_ and the parent's link in step; then the top block's observer, if
 * there is one, lays out the stack.
 */
#include "program/Block.h"

#include <utility>
#include <vector>

#include "program/BlockArg.h"
#include "program/BlockObserver.h"
#include "text/ReadStream.h"
#include "text/Translator.h"

namespace {

// The spec of these ops is taken as it stands: a variable whose name matches a phrase in the
// translation table would otherwise be renamed.
bool usesOwnName(const QString& op) {
    static const QStringList ops = {QStringLiteral("call"),        QStringLiteral("contentsOfList:"),
                                    QStringLiteral("getParam"),    QStringLiteral("readVariable"),
                                    QStringLiteral("procDef"),     QStringLiteral("proc_declaration")};
    return ops.contains(op);
}

}  // namespace

Block::Block(const QString& spec_, const QString& type_, int color, const QString& op_, const QVariantList& defaults)
    : spec(usesOwnName(op_) ? spec_ : Translator::map(spec_)), type(type_), op(op_), color_(color) {
    if (headless()) return;
    applyType(type_);
    setSpec(spec, defaults.isEmpty() ? nullptr : &defaults);
}

Block::Block(const BlockSpec& row, int color) : Block(row.spec, row.type, color, row.op, row.defaults) {}

Block::Block(const BlockSpec& row) : Block(row, Specs::blockColor(row.category)) {}

Block::~Block() {
    deleting_ = true;
    if (parent_ && !parent_->deleting_) detachFromParent();
    for (Item& item : items_) {
        if (item.block) {
            // With parent_ cleared first, the child's destructor does not call detachFromParent
            // and so cannot change items_ during this walk.
            item.block->parent_ = nullptr;
            delete item.block;
        }
        delete item.slot;
    }
    items_.clear();
    args_.clear();
    for (Block* b : {sub1_, sub2_}) {
        if (!b) continue;
        b->parent_ = nullptr;
        delete b;
    }
    // The chain below goes in a loop, bottom first: a stack may be far longer than the call
    // stack is deep, and no figure then still holds the figures below it.
    std::vector<Block*> chain;
    for (Block* b = next_; b; b = b->next_) chain.push_back(b);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Block* b = *it;
        // With A and then B below this block, B is cut from A and deleted, then A from this. Each
        // destructor finds next_ empty, so deleting does not nest along the chain.
        b->parent_->next_ = nullptr;
        b->parent_ = nullptr;
        delete b;
    }
    // The figure goes last, once the figures of what hung here have gone with their blocks;
    // cleared first, so the figure knows it is not the one to delete the block.
    delete std::exchange(observer_, nullptr);
}

// Sets the flags for a type code. R is a reporter that is also a requester, but it is stored as r,
// so later only isRequester tells the two apart. Code c matches no branch and keeps just its type,
// which canHaveSubstack1 reads.
void Block::applyType(const QString& code) {
    type = (code == QLatin1String("R")) ? QStringLiteral("r") : code;
    if (code == QLatin1String(" ") || code.isEmpty() || code == QLatin1String("w")) {
        isRequester = true;
    } else if (code == QLatin1String("b")) {
        isReporter = true;
    } else if (code == QLatin1String("r") || code == QLatin1String("R")) {
        isReporter = true;
        isRequester = code == QLatin1String("R");
    } else if (code == QLatin1String("h") || code == QLatin1String("H")) {
        isHat = true;
        isAsyncHat = code == QLatin1String("H");
    } else if (code == QLatin1String("cf") || code == QLatin1String("f")) {
        isTerminal = true;
    } else if (code == QLatin1String("e")) {
        elseLabel_ = Translator::map(QStringLiteral("else"));
    }
}

bool Block::canHaveSubstack1() const {
    return type == QLatin1String("c") || type == QLatin1String("cf") || type == QLatin1String("e");
}

bool Block::canHaveSubstack2() const { return type == QLatin1String("e"); }

bool Block::hasLoopArrow() const {
    return op == QLatin1String("doForever") || op == QLatin1String("doForeverIf") ||
           op == QLatin1String("doRepeat") || op == QLatin1String("doUntil");
}

// --- template -----------------------------------------------------------------------------

// Templates are split by the stream's rules, the one tokenizer of the app.
QStringList Block::tokenize(const QString& s) { return ReadStream::tokenize(s); }

QString Block::unescape(const QString& token) { return ReadStream::unescape(token); }

bool Block::isIconName(const QString& name) { return Specs::hasIcon(name); }

// Builds the slot for a template token, or returns null if the token describes none. The letter
// after the percent sign is the kind, and the menu starts after one more character: %m.size gives
// kind m and menu size. The caller owns the slot.
BlockArg* Block::makeSlot(const QString& token) const {
    if (token.size() < 2 || token[0] != QLatin1Char('%')) return nullptr;
    const QChar kind = token[1];
    const QString menu = token.mid(3);
    switch (kind.unicode()) {
    case 'b': return new BlockArg(QStringLiteral("b"), color_);
    case 'c': return new BlockArg(QStringLiteral("c"), color_);
    case 'd': return new BlockArg(QStringLiteral("d"), color_, true, menu);
    case 'm': return new BlockArg(QStringLiteral("m"), color_, false, menu);
    case 'n': return new BlockArg(QStringLiteral("n"), color_, true);
    case 's': return new BlockArg(QStringLiteral("s"), color_, true);
    case 'p': return new BlockArg(QStringLiteral("p"), color_, false, menu);
    default: return nullptr;
    }
}

Block::Item Block::itemFor(const QString& token) const {
    Item item;
    if (BlockArg* slot = makeSlot(token)) {
        item.kind = Item::Slot;
        item.slot = slot;
        item.token = token;
        slot->setOwner(const_cast<Block*>(this));
        return item;
    }
    item.token = QStringLiteral("label");
    if (token.startsWith(QLatin1Char('@')) && isIconName(token.mid(1))) {
        item.kind = Item::Icon;
        item.text = token.mid(1);
        item.token = QStringLiteral("icon");
    } else if (token.startsWith(QLatin1Char('@'))) {
        item.text = token;
    } else {
        item.text = unescape(token);
    }
    return item;
}

// Nested reporters are deleted together with the slots, so a caller that wants to keep one through
// setSpec must detach it first.
void Block::clearItems() {
    for (Item& item : items_) {
        if (item.block) {
            item.block->parent_ = nullptr;
            delete item.block;
        }
        delete item.slot;
    }
    items_.clear();
    args_.clear();
}

void Block::setSpec(const QString& newSpec, const QVariantList* defaults) {
    if (headless()) return;
    clearItems();
    spec = newSpec;
    if (isProcDef()) {
        Item define;
        define.text = Translator::map(QStringLiteral("define"));
        items_ << define;
        auto* decl = new Block(spec, QStringLiteral("o"), kProcedureColor, QStringLiteral("proc_declaration"));
        // A parameter is Boolean only if its default value is: names n and flag with defaults 10
        // and false give types r and b. Both lists must therefore be filled before setSpec is
        // called on a definition.
        for (int i = 0; i < parameterNames.size(); ++i) {
            const bool boolean = i < defaultArgValues.size() && defaultArgValues[i].typeId() == QMetaType::Bool;
            auto* param = new Block(parameterNames[i], boolean ? QStringLiteral("b") : QStringLiteral("r"),
                                    kParameterColor, QStringLiteral("getParam"));
            param->parameterIndex = i;
            decl->setArg(i, param);
        }
        Item declItem;
        declItem.kind = Item::Reporter;
        declItem.block = decl;
        decl->parent_ = this;
        items_ << declItem;
    } else if (op == QLatin1String("readVariable")) {
        Item name;
        name.text = spec;
        name.token = QStringLiteral("label");
        items_ << name;
    } else {
        for (const QString& token : tokenize(spec)) items_ << itemFor(token);
    }
    if (defaults) setDefaults(*defaults);
    collectArgs();
    if (observer_) observer_->rebuildItems();
    changedLayout();
}

void Block::setDefaults(const QVariantList& defaults) {
    collectArgs();
    const int n = int(std::min(args_.size(), defaults.size()));
    for (int i = 0; i < n; ++i)
        if (args_[i].slot) args_[i].slot->setArgValue(defaults[i]);
    defaultArgValues = defaults;
}

// args_ holds bare pointers taken from items_, so it must be rebuilt after items_ changes or it
// may point at a deleted slot. Labels and icons are left out, so argument 0 may be item 1. A
// requester's requestState of 2 also falls back to 0 here.
void Block::collectArgs() {
    if (isRequester && requestState == 2) requestState = 0;
    args_.clear();
    for (const Item& item : items_)
        if (item.kind == Item::Slot || item.kind == Item::Reporter) args_ << Arg{item.slot, item.block};
}

QVariant Block::argValue(int i) const {
    const Arg a = getNormalizedArg(i);
    return a.slot ? a.slot->argValue : QVariant();
}

int Block::itemIndexOf(const Block* b) const {
    // Labels hold no block, so without the null test a null b would match the first of them.
    for (int i = 0; i < items_.size(); ++i)
        if (b && items_[i].block == b) return i;
    return -1;
}

int Block::itemIndexOf(const BlockArg* a) const {
    for (int i = 0; i < items_.size(); ++i)
        if (a && items_[i].slot == a) return i;
    return -1;
}

QString Block::argType(const BlockArg* slot) const {
    const int i = itemIndexOf(slot);
    return i < 0 ? QString() : items_[i].token;
}

QString Block::argType(const Block* reporter) const {
    // The token survives when a reporter covers a slot, so this still gives the slot's token, such
    // as %n.
    const int i = itemIndexOf(reporter);
    return i < 0 ? QString() : items_[i].token;
}

void Block::setArg(int i, const QVariant& value) {
    collectArgs();
    if (i < 0 || i >= args_.size()) return;
    if (args_[i].slot) args_[i].slot->setArgValue(value);
}

// Takes over the reporter. A slot at this place is deleted, and so is another reporter already
// there; passing the one that already sits there changes nothing.
void Block::setArg(int i, Block* reporter) {
    collectArgs();
    if (!reporter) return;
    if (i < 0 || i >= args_.size()) {
        // The block was handed over with the slot it cannot take.
        delete reporter;
        return;
    }
    const Arg a = args_[i];
    if (a.slot) {
        replaceArgWithBlock(a.slot, reporter);
    } else if (a.block != reporter) {
        Block* old = replaceArgWithBlock(a.block, reporter);
        delete old;
    }
}

// --- stacks -------------------------------------------------------------------------------

void Block::detachFromParent() {
    Block* p = parent_;
    if (!p) return;
    if (p->next_ == this) p->next_ = nullptr;
    if (p->sub1_ == this) p->sub1_ = nullptr;
    if (p->sub2_ == this) p->sub2_ = nullptr;
    const int at = p->itemIndexOf(this);
    if (at >= 0) {
        Item& item = p->items_[at];
        item.block = nullptr;
        // The gap gets a fresh slot built from the kept token: pulling a reporter out of %n leaves
        // a new %n slot without the value it had before. A token that makes no slot leaves a
        // label.
        item.slot = p->makeSlot(item.token);
        item.kind = item.slot ? Item::Slot : Item::Label;
        if (item.slot) item.slot->setOwner(p);
        p->collectArgs();
        if (p->observer_ && !p->deleting_) p->observer_->rebuildItems();
    }
    parent_ = nullptr;
    if (observer_) observer_->detachedFromParent();
}

// Does only the child's side: the caller must still store b in next_, a mouth or an item. The old
// parent is left first, so that it no longer points to b.
void Block::adopt(Block* b) {
    if (b->parent_) b->detachFromParent();
    b->parent_ = this;
    if (observer_) observer_->adoptChild(b);
    else if (b->observer_) b->observer_->detachedFromParent();
}

// Finds room for a chain that b has pushed aside. An empty first mouth of b swallows it; otherwise
// it goes below the last block of b's own stack.
void Block::appendChain(Block* b, Block* chain) {
    if (!chain) return;
    if (b->canHaveSubstack1() && !b->sub1_) {
        b->adopt(chain);
        b->sub1_ = chain;
    } else {
        Block* bottom = b->bottomBlock();
        bottom->adopt(chain);
        bottom->next_ = chain;
    }
}

// True if b is this block or one of its ancestors. Hanging b below would then close a ring, and
// topBlock would never return.
bool Block::wouldLoop(const Block* b) const {
    for (const Block* p = this; p; p = p->parent_)
        if (p == b) return true;
    return false;
}

// b takes the place `link` points to (next block or a mouth); what was there goes below b.
void Block::attachAt(Block*& link, Block* b) {
    if (!b || wouldLoop(b)) return;
    Block* old = link;
    if (old) old->detachFromParent();
    // link is set after adopt, because adopt may take b out of another place in this same block,
    // and detachFromParent clears the links that equal b. With A above C, inserting B above D
    // gives A, B, D, C; if B has an empty mouth, C goes inside it.
    adopt(b);
    link = b;
    appendChain(b, old);
    changedLayout();
}

void Block::insertBlock(Block* b) { attachAt(next_, b); }

void Block::insertBlockAbove(Block* b) {
    if (!b || wouldLoop(b)) return;
    // The whole carried stack goes above, so this block stays where it is.
    const double h = b->observer_ ? b->observer_->stackHeight() : 0;
    b->x = x;
    // With y 100 and a carried stack 40 high, b starts at 62, so its lower edge overlaps this
    // block by 2.
    b->y = y - h + 2;
    if (observer_) observer_->placeBeside(b);
    b->bottomBlock()->insertBlock(this);
}

void Block::insertBlockAround(Block* b) {
    if (!b || wouldLoop(b)) return;
    b->x = x - 15;
    b->y = y - (b->observer_ ? b->observer_->substack1y() : 0);
    if (observer_) observer_->placeBeside(b);
    b->insertBlockSub1(this);
}

void Block::insertBlockSub1(Block* b) { attachAt(sub1_, b); }

void Block::insertBlockSub2(Block* b) { attachAt(sub2_, b); }

void Block::removeBlock(Block* b) {
    if (!b || b->parent_ != this) return;
    Block* top = topBlock();
    b->detachFromParent();
    if (top->observer_) top->observer_->relayout();
}

// Puts b where a slot was and deletes the slot. The index found first stays valid across adopt,
// since detaching b from another place in this block refills that item without moving others. The
// result is null on every path, as no reporter is displaced.
Block* Block::replaceArgWithBlock(BlockArg* oldArg, Block* b) {
    const int at = itemIndexOf(oldArg);
    if (at < 0 || !b || wouldLoop(b)) return nullptr;
    adopt(b);
    Item& item = items_[at];
    item.kind = Item::Reporter;
    item.block = b;
    item.slot = nullptr;
    delete oldArg;
    collectArgs();
    if (observer_) observer_->rebuildItems();
    changedLayout();
    return nullptr;
}

// Puts b where another reporter was and returns the old one without a parent; the caller then has
// to keep or delete it. Null means nothing was replaced.
Block* Block::replaceArgWithBlock(Block* oldReporter, Block* b) {
    const int at = itemIndexOf(oldReporter);
    if (at < 0 || !b || b == oldReporter || wouldLoop(b)) return nullptr;
    if (b->parent_) b->detachFromParent();
    // Set the old one loose without leaving a fresh slot behind: b takes its place.
    items_[at].block = nullptr;
    oldReporter->parent_ = nullptr;
    if (observer_) observer_->setLoose(oldReporter);
    b->parent_ = this;
    if (observer_) observer_->adoptChild(b);
    items_[at].block = b;
    collectArgs();
    if (observer_) observer_->rebuildItems();
    changedLayout();
    return oldReporter;
}

Block* Block::duplicate(bool, bool) const {
    // Down the chain in a loop: stacks may be far longer than the call stack is deep. The
    // copies are joined bottom up, so each join finds its top at once.
    std::vector<Block*> copies;
    for (const Block* b = this; b; b = b->next_) copies.push_back(b->duplicateAlone());
    for (size_t i = copies.size() - 1; i > 0; --i) copies[i - 1]->insertBlock(copies[i]);
    return copies.front();
}

Block* Block::duplicateAlone() const {
    auto* copy = new Block(spec, type, color_, op);
    // The constructor sees only the stored type r, even if the original was built with R, so this
    // flag has to be copied separately.
    copy->isRequester = isRequester;
    copy->parameterNames = parameterNames;
    copy->defaultArgValues = defaultArgValues;
    copy->warpProcFlag = warpProcFlag;
    copy->parameterIndex = parameterIndex;
    copy->isAsyncHat = isAsyncHat;
    copy->collectArgs();
    const int n = int(std::min(args_.size(), copy->args_.size()));
    for (int i = 0; i < n; ++i) {
        const Arg& a = args_[i];
        if (a.block) {
            // For a procedure definition this replaces the declaration the constructor made, which
            // had no parameter blocks yet, with a full copy of the original one.
            copy->setArg(i, a.block->duplicate(false, false));
        } else if (a.slot && copy->args_[i].slot) {
            copy->args_[i].slot->setArgValue(a.slot->argValue, a.slot->labelOrNull());
        }
    }
    if (sub1_) copy->insertBlockSub1(sub1_->duplicate(false, false));
    if (sub2_) copy->insertBlockSub2(sub2_->duplicate(false, false));
    copy->x = x;
    copy->y = y;
    return copy;
}

void Block::allBlocksDo(const std::function<void(Block*)>& f) {
    // The next blocks in a loop, the nested ones by recursion (nesting is shallow, chains long).
    for (Block* b = this; b; b = b->next_) {
        f(b);
        // f may cause args_ to be rebuilt, so the loop runs over a copy of the list. f must not
        // delete b: its mouths and next_ are read afterwards.
        for (const Arg& a : QList<Arg>(b->args_))
            if (a.block) a.block->allBlocksDo(f);
        if (b->sub1_) b->sub1_->allBlocksDo(f);
        if (b->sub2_) b->sub2_->allBlocksDo(f);
    }
}

Block* Block::topBlock() {
    Block* b = this;
    while (b->parent_) b = b->parent_;
    return b;
}

Block* Block::bottomBlock() {
    Block* b = this;
    while (b->next_) b = b->next_;
    return b;
}

// The declaration and the first block below a definition both have the definition as parent; only
// the latter is its next_.
bool Block::isEmbeddedInProcHat() const { return parent_ && parent_->isProcDef() && parent_->next_ != this; }

bool Block::isEmbeddedParameter() const {
    return op == QLatin1String("getParam") && parent_ && parent_->op == QLatin1String("proc_declaration");
}

void Block::setRunFeedback(bool shown) {
    runFeedback_ = shown;
    if (observer_) observer_->runFeedbackChanged();
}

void Block::argSizeChanged() { changedLayout(); }

void Block::changedLayout() {
    // A change deep inside can shift the blocks around it, so layout starts at the top, reached
    // through parents of every kind. If the top has no observer, nothing happens.
    Block* top = topBlock();
    if (top->observer_) top->observer_->relayout();
}
