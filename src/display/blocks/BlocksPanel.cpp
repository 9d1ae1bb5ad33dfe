/*
 * Builds the palette column for a chosen category: it takes specimen blocks from a pool or makes
 * them from the command table, then stacks their figures on the scroller's content. Each rebuild
 * begins with clearBlocks, which detaches the figures and moves the shown blocks to the pool, and
 * ends with layoutItems, which places the new ones from top to bottom. A specimen is therefore
 * either shown or pooled but not both, which lets the destructor delete each one once. createVar
 * adds to the program first and then rebuilds, so the new name appears at once.
 */
#include "display/blocks/BlocksPanel.h"

#include <algorithm>
#include <cmath>

#include "program/Specs.h"
#include "program/Block.h"
#include "display/blocks/BlockView.h"
#include "program/ProgramObj.h"
#include "program/Variable.h"
#include "display/stage/Scale9Image.h"
#include "display/ui/Button.h"
#include "display/ui/ScrollView.h"
#include "display/Globals.h"
#include "text/Translator.h"

namespace {
const QString kVariableExists = Translator::noop("The variable is already exist.");
}

BlocksPanel::BlocksPanel(Node* parent) : Node(parent) {
    setProperty("isBlockPalette", true);
    const qreal k = Globals::scale;
    // The frame lies outside the scroller, so its clip keeps the frame's border whole.
    background_ = Globals::getS9(QStringLiteral("UI"), QStringLiteral("CodingPaletteBg"));
    scroller_ = new ScrollView(std::floor(kWidth * k), std::floor(kHeight * k), this);
    if (background_) {
        // Divided by the scale because the view size was floored in scaled units: at scale 1.5 the
        // width is floor(610.5) = 610, so the frame gets 610 / 1.5 = 406.67 and not 407, and fits
        // the scroller.
        background_->setSize(scroller_->viewSize().width() / k, scroller_->viewSize().height() / k);
        background_->setTouchable(false);
        addChildAt(background_, 0);
    }
    scroller_->setRoundedClip(kFrameInset * k, kFrameRadius * k);
    scroller_->setContentMargins(kRight, kBottom);
    scroller_->content()->setScaleXY(k);
}

BlocksPanel::~BlocksPanel() {
    // Moves the shown specimens into the pool, so the loop below reaches them too.
    clearBlocks();
    for (Block* b : std::as_const(pool_)) delete b;
    pool_.clear();
}

void BlocksPanel::showBlocks(int index) {
    setVisible(true);
    // Choosing the same category again keeps the column and its scroll position. After a change of
    // variables, call showBlocksForCategory, which rebuilds regardless.
    if (index != category_) showBlocksForCategory(index);
}

Block* BlocksPanel::specimenFor(const QString& op, const QString& name, const std::function<Block*()>& make) {
    for (int i = 0; i < pool_.size(); ++i) {
        Block* b = pool_[i];
        // Variable reporters share one op, so they must match by name as well; for other ops the
        // name is ignored.
        if (b->op == op && (op != Specs::GET_VAR || b->spec == name)) {
            pool_.removeAt(i);
            return b;
        }
    }
    return make();
}

void BlocksPanel::append(Node* item) {
    scroller_->content()->addChild(item);
    items_ << item;
}

void BlocksPanel::showBlocksForCategory(int selectedCategory) {
    clearBlocks();
    category_ = selectedCategory;
    const auto& table = Specs::currentCommands();
    auto addRows = [&](int category, int color) {
        for (const BlockSpec& row : table) {
            if (row.isSeparator() || row.category != category) continue;
            Block* b = specimenFor(row.op, {}, [&] { return new Block(row.spec, row.type, color, row.op, row.defaults); });
            shown_ << b;
            append(BlockView::make(b));
        }
    };
    if (selectedCategory == Specs::dataCategory) {
        button_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("MakeVarButton"));
        if (button_) {
            button_->setText(Translator::map(MAKE_VARIABLE));
            button_->setScaleXY(1);  // the content is scaled to the display already
            button_->addEventListener(Button::TRIGGERED, [this](Event&) {
                if (onMakeVariable) onMakeVariable();
            });
            append(button_);
        }
        QStringList names = program_ ? program_->varNames() : QStringList();
        // With no variables, or no program, the category shows only the button; its command rows
        // need a variable to work on.
        if (!names.isEmpty()) {
            std::sort(names.begin(), names.end());  // by character codes: upper case first
            for (const QString& name : std::as_const(names)) {
                Block* b = specimenFor(Specs::GET_VAR, name, [&] {
                    return new Block(name, QStringLiteral("r"), Specs::variableColor, Specs::GET_VAR);
                });
                shown_ << b;
                append(BlockView::make(b));
            }
            addRows(Specs::dataCategory, Specs::variableColor);
        }
    } else {
        addRows(selectedCategory, Specs::blockColor(selectedCategory));
    }
    layoutItems();
}

void BlocksPanel::layoutItems() {
    // For example, a first item 30 high lies at 8 and the next at 8 + 30 + 4 = 42.
    qreal y = kTop;
    for (Node* item : std::as_const(items_)) {
        if (auto* v = qobject_cast<BlockView*>(item)) v->moveTo(kLeft, y);
        else item->setXY(kLeft, y);
        y += item->height() + kGap;
    }
    scroller_->setScrollPosition(0, 0);
}

void BlocksPanel::clearBlocks() {
    for (int i = int(shown_.size()) - 1; i >= 0; --i) {
        Block* b = shown_[i];
        if (BlockView* v = BlockView::of(b)) v->removeFromParent();
        pool_ << b;
    }
    shown_.clear();
    // The list holds bare pointers, the button's among them, so it is emptied before the button is
    // deleted.
    items_.clear();
    if (button_) {
        button_->removeFromParent();
        delete button_;
        button_ = nullptr;
    }
    scroller_->setScrollPosition(0, 0);
}

Variable* BlocksPanel::createVar(const QString& name) {
    if (!program_) return nullptr;
    if (program_->ownsVar(name)) {
        if (onMessage) onMessage(kVariableExists, true);
        return nullptr;
    }
    Variable* v = program_->addVariable(name, 0);
    clearBlocks();
    // Called directly because showBlocks would skip the rebuild when this category is already
    // open.
    showBlocksForCategory(Specs::dataCategory);
    if (onSaveNeeded) onSaveNeeded();
    return v;
}
