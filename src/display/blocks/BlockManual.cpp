/*
 * Builds a scrolling help page in which blocks and their descriptions are stacked from top to
 * bottom. showCategory() first calls clear(), then adds blocks and texts through addBlock() and
 * addText(), which both place their node through addNode() at the running height nextY_. Blocks
 * taken off the page go to pool_ and are found again by blockFor(), while texts and the variable
 * button are deleted and made anew. The constructor has to create page_ before the first
 * showCategory(), because clear() scrolls it and addNode() fills it.
 */
#include "display/blocks/BlockManual.h"

#include <cmath>

#include "program/BlockDescriptions.h"
#include "program/Specs.h"
#include "program/Block.h"
#include "display/blocks/BlockType.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/BlocksPanel.h"
#include "display/stage/Quad.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/ScrollView.h"
#include "display/Globals.h"
#include "text/Translator.h"

namespace {
constexpr qreal kGap = 4, kMargin = 15, kLeftMargin = 25;
// The untranslated texts are kept here and go through Translator::map each time the data category
// is shown.
const QString kMakeVarText = Translator::noop("Create a new variable for the program.");
const QString kCallVarText = Translator::noop("Call the variable.");
const QString kSampleVariable = Translator::noop("Variable 1");
constexpr int kManualPictureFrame = 2;
}  // namespace

BlockManual::BlockManual(qreal screenWidth, qreal screenHeight, Node* parent) : Node(parent), screenWidth_(screenWidth) {
    const qreal s = Globals::scale;
    auto* black = new Quad(screenWidth, screenHeight, Qt::black, this);
    Q_UNUSED(black);

    const qreal pageX = 80 * s + Globals::safeLeft, pageY = 50 * s;
    page_ = new ScrollView(screenWidth - pageX, screenHeight - pageY, this);
    page_->setXY(pageX, pageY);
    page_->setHorizontalScrollEnabled(false);
    page_->setContentMargin(kMargin);
    auto* pageBg = new Quad(screenWidth - pageX, screenHeight - pageY, QColor::fromRgb(0x282C42));
    pageBg->setTouchable(false);
    // The background is a child of the scroll view itself, not of content(), and sits at index 0
    // behind everything else there. It is in neither shown_ nor others_, so clear() leaves it
    // alone.
    page_->addChildAt(pageBg, 0);

    // Without the bar picture the title is left out too, since it takes its size and place from
    // the bar.
    if (Scale9Image* bar = Globals::getS9(QStringLiteral("UI"), QStringLiteral("PanelTitleBar"))) {
        bar->setSize(250, 50);  // the sheet's pictures come scaled by the display scale
        bar->setXY(std::floor((screenWidth - bar->width()) / 2), 0);
        bar->setTouchable(false);
        addChild(bar);
        TextFormat f;
        f.size = 20 * s;
        f.color = QColor::fromRgb(0xE8E8E8);
        f.bold = true;
        auto* title = new TextField(bar->width() - 20 * s, bar->height() - 8 * s, Translator::map(TITLE), f, this);
        title->setXY(bar->x() + 10 * s, 2 * s);
        title->setTouchable(false);
    }

    back_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("BackButton"));
    addChild(back_);
    back_->setXY(Globals::safeLeft > 0 ? Globals::safeLeft : 15, 10);
    back_->addEventListener(Button::TRIGGERED, [this](Event&) {
        removeFromParent();
        dispose();
    });

    // The help page shows one robot, the Pimlo, whichever model is being programmed.
    column_ = new BlockType(kManualPictureFrame, this);
    column_->setXY(Globals::safeLeft, 50 * s);
    column_->addEventListener(BlockType::SHOW_BLOCKS, [this](Event& e) { showCategory(e.data.toInt()); });
    column_->select(0);
    addChild(back_);  // over the column's top, which it reaches into
    showCategory(BlockType::categories()[0].id);
}

BlockManual::~BlockManual() {
    // clear() moves the shown blocks into pool_, so the loop after it frees shown and pooled
    // blocks alike, each of them once.
    clear();
    for (Block* b : std::as_const(pool_)) delete b;
}

QList<TextField*> BlockManual::texts() const {
    QList<TextField*> out;
    // others_ can also hold the variable button, which the cast filters out.
    for (Node* n : others_)
        if (auto* t = qobject_cast<TextField*>(n)) out << t;
    return out;
}

void BlockManual::clear() {
    for (Block* b : std::as_const(shown_)) {
        // The view only leaves the page here; its block is kept for the next visit to the
        // category.
        if (BlockView* v = BlockView::of(b)) v->removeFromParent();
        pool_ << b;
    }
    shown_.clear();
    for (Node* n : std::as_const(others_)) delete n;
    others_.clear();
    // The next category starts at the top again, both in the layout and in the scroll position.
    nextY_ = kMargin;
    page_->setScrollPosition(0, 0);
}

// Takes a matching block out of the pool, or calls `make` when there is none. Taking it out keeps
// one block from being placed twice on a page. The op alone identifies a block, except for
// GET_VAR, whose spec is the variable's name and has to match `name` as well.
Block* BlockManual::blockFor(const QString& op, const QString& name, const std::function<Block*()>& make) {
    for (int i = 0; i < pool_.size(); ++i) {
        if (pool_[i]->op == op && (op != Specs::GET_VAR || pool_[i]->spec == name)) return pool_.takeAt(i);
    }
    Block* b = make();
    // A new specimen loses its touch handling once, here; a pooled one has been through this
    // already.
    BlockView::make(b)->removeTouch();
    return b;
}

void BlockManual::addNode(Node* n) {
    page_->content()->addChild(n);
    n->setXY(kLeftMargin, nextY_);
    // Reads the height at this moment, so a node needs its final size and scale before it is
    // added. A node 40 high placed at 15 puts the next one at 15 + 40 + 4 = 59.
    nextY_ += n->height() + kGap;
}

void BlockManual::addBlock(Block* b) {
    shown_ << b;
    BlockView* v = BlockView::make(b);
    // Scaled before addNode(), which measures the view to place what follows.
    v->setScaleXY(Globals::scale);
    addNode(v);
}

void BlockManual::addText(const QString& text) {
    const qreal s = Globals::scale;
    TextFormat f;
    f.size = 12 * s;
    f.color = QColor::fromRgb(0xE8E8E8);
    f.align = Qt::AlignLeft | Qt::AlignVCenter;
    // With a scale of 1, no safe area and a screen 800 wide, the text is 800 - 95 - 45 = 660 wide.
    // It starts at 25 in a page 720 wide, which leaves 35 free on the right.
    auto* t = new TextField(screenWidth_ - 95 * s - 45, 40 * s, text, f);
    t->setTouchable(false);
    others_ << t;
    addNode(t);
}

void BlockManual::showCategory(int id) {
    clear();
    category_ = id;
    if (id == Specs::dataCategory) {
        // The rows of this category are put together by hand, and the return below keeps the loop
        // over the specs from running for it.
        if (Button* make = Globals::getButton(QStringLiteral("UI"), QStringLiteral("MakeVarButton"))) {
            make->setText(Translator::map(BlocksPanel::MAKE_VARIABLE));
            make->setTouchable(false);
            // In others_ the button is deleted by the next clear(), like the texts.
            others_ << make;
            addNode(make);
        }
        addText(Translator::map(kMakeVarText));
        const QString sample = Translator::map(kSampleVariable);
        addBlock(blockFor(Specs::GET_VAR, sample, [&] {
            return new Block(sample, QStringLiteral("r"), Specs::variableColor, Specs::GET_VAR);
        }));
        addText(Translator::map(kCallVarText));
        const QList<std::pair<QString, QString>> rows = {{QStringLiteral("set %m.var to %s"), Specs::SET_VAR},
                                                         {QStringLiteral("change %m.var by %n"), Specs::CHANGE_VAR}};
        for (const auto& [spec, op] : rows) {
            // The copies are named because before C++20 a lambda could not capture structured
            // bindings directly. The references are fine, as blockFor() calls the lambda before it
            // returns.
            addBlock(blockFor(op, {}, [&, spec = spec, op = op] {
                return new Block(spec, QStringLiteral(" "), Specs::variableColor, op, QVariantList{sample});
            }));
            addText(BlockDescriptions::shown(op));
        }
        return;
    }
    for (const BlockSpec& row : Specs::currentCommands()) {
        if (row.isSeparator() || row.category != id) continue;
        addBlock(blockFor(row.op, {}, [&] {
            return new Block(row.spec, row.type, Specs::blockColor(row.category), row.op, row.defaults);
        }));
        addText(BlockDescriptions::shown(row.op));
    }
}
