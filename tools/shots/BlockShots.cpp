// Blocks as the coding screen shows them: one sheet per model and language with every palette
// block, category by category, at its defaults; and one sheet of stacks and nesting with the
// run highlight, the drop feedbacks and an open choice list.
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "program/Specs.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockMenu.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/BlockView.h"
#include "display/stage/Quad.h"
#include "display/stage/Stage.h"
#include "display/stage/TextField.h"
#include "display/ui/TextInput.h"
#include "display/Globals.h"
#include "app/Root.h"
#include "text/Translator.h"
#include "tools/shots/ShotRunner.h"

namespace {

const QStringList kLanguages = {"en", "de", "es", "fr", "it", "ja", "ru", "zh-CN"};
const QStringList kModels = {Globals::tarvik, Globals::pimlo, Globals::Quillet};
// The palette's categories, in the order of its selector.
const QList<int> kCategories = {2, 3, 4, 5, 6, 7};

// Switches the language and steps the app until the callback reports it done, for at most 120
// steps. Texts are translated as they are built, so call this before making headings or blocks.
void useLanguage(const QString& lang) {
    bool done = false;
    Translator::setLanguageValue(lang, [&] { done = true; });
    for (int i = 0; i < 120 && !done; ++i) AppDriver::step();
}

TextField* heading(Node* parent, const QString& text, qreal x, qreal y, qreal w, QColor color) {
    TextFormat f;
    f.size = 11;
    f.bold = true;
    f.color = color;
    f.align = Qt::AlignLeft | Qt::AlignVCenter;
    auto* t = new TextField(w, 16, text, f, parent);
    t->setWordWrap(false);
    t->setXY(x, y);
    return t;
}

// A page in display units on the coding screen's dark canvas colour, scaled to the stage (less
// when the screen is narrower than minWidth display units).
Node* makePage(qreal* width, qreal* height, qreal minWidth = 0) {
    // Taking the smaller scale guarantees at least minWidth units across. With a scale of 2, a
    // screen 930 wide and minWidth 620, k becomes 1.5 and the page is exactly 620 units wide.
    const qreal k = minWidth > 0 ? std::min(Globals::scale, Globals::ScreenWidth / minWidth) : Globals::scale;
    auto* page = new Node;
    page->setScaleXY(k);
    *width = Globals::ScreenWidth / k;
    *height = Globals::ScreenHeight / k;
    // This has to stay the page's first child: the palette sheet fetches it by index 0 to widen
    // it.
    new Quad(*width, *height, QColor("#282c42"), page);
    return page;
}

// Lays the blocks of each category in columns; the page shrinks to fit when they overflow.
void paletteSheet(ShotContext& c, const QString& model, const QString& lang) {
    Globals::currentDevive = model;
    useLanguage(lang);
    qreal pageW = 0, pageH = 0;
    Node* page = makePage(&pageW, &pageH);
    auto* content = new Node(page);
    heading(content, model + " · " + lang, 8, 4, 200, QColor("#e8e8e8"));
    const qreal top = 24, gap = 4, columnGap = 10;
    qreal x = 8, y = top, columnW = 0, tallest = 0;
    for (int cat : kCategories) {
        const QColor catColor = QColor::fromRgb(QRgb(Specs::blockColor(cat)));
        // The rows point into the model's table instead of copying it, so the table must stay
        // unchanged until the blocks are made.
        QList<const BlockSpec*> rows;
        for (const BlockSpec& row : Specs::commandsFor(model))
            if (!row.isSeparator() && row.category == cat) rows << &row;
        // A category the model has no blocks for takes neither a heading nor a column.
        if (rows.isEmpty()) continue;
        // each category starts a column
        if (y != top) {
            x += columnW + columnGap;
            y = top;
            columnW = 0;
        }
        heading(content, Translator::map(Specs::nameForCategory(cat)), x, y, 160, catColor);
        y += 18;
        for (const BlockSpec* row : rows) {
            auto* b = new Block(*row);
            BlockView* v = BlockView::make(b);
            // Moves to a new column when the block would pass the bottom margin. With pageH 400, a
            // block 30 high at y 380 would end at 410, beyond 396, so it goes to y 42 in the next
            // column. The second condition keeps a block taller than the page at the head of its
            // column instead of leaving an empty one before it.
            if (y + v->blockHeight() > pageH - 4 && y > top + 18) {
                x += columnW + columnGap;
                y = top + 18;
                columnW = 0;
            }
            content->addChild(v);
            v->moveTo(x, y);
            y += v->blockHeight() + gap;
            columnW = std::max(columnW, v->blockWidth());
            tallest = std::max(tallest, y);
        }
    }
    // The sheet is as wide as its columns need: rendered from the scene, not grabbed from the
    // screen, so every block shows at its real size.
    const qreal usedW = std::max(pageW, x + columnW + 8);
    auto* backdrop = qobject_cast<Quad*>(page->getChildAt(0));
    if (backdrop) backdrop->setSize(usedW, pageH);
    c.app().root()->addChild(page);
    AppDriver::step(2);
    Stage* stage = c.app().stage();
    // The page must already hang in the scene here, or the mapping would lack its parents'
    // transforms. The rectangle is in scene units; multiplying by the content scale gives the
    // image its pixel size.
    const QRectF source = page->mapRectToScene(QRectF(0, 0, usedW, pageH));
    QImage image((source.size() * stage->contentScale()).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        stage->scene().render(&p, QRectF(QPointF(0, 0), image.size()), source);
    }
    c.saveImage(QStringLiteral("blocks-%1-%2").arg(model, lang), image);
    // The sheet is disposed of before the next one is built, so pages do not pile up over the
    // whole set.
    page->removeFromParent(true);
    AppDriver::flushDeletes();
}

RegisterShots palettes("blocks", [](ShotContext& c) {
    if (!c.start()) return;
    // Three models in eight languages make 24 images, named by model and language.
    for (const QString& model : kModels)
        for (const QString& lang : kLanguages) paletteSheet(c, model, lang);
    // The language outlives the sheets; without this, shots taken later in the same process would
    // be in the last one of the list.
    useLanguage(QStringLiteral("en"));
});

// Gives a block even when the model's table lacks the op: the op itself then serves as the block's
// text.
Block* row(const QString& model, const QString& op) {
    const BlockSpec* spec = Specs::specForOp(Specs::commandsFor(model), op);
    return spec ? new Block(*spec) : new Block(op);
}

RegisterShots nesting("blocks-nesting", [](ShotContext& c) {
    if (!c.start()) return;
    const QString model = Globals::tarvik;
    Globals::currentDevive = model;
    qreal pageW = 0, pageH = 0;
    // 620 units fit the right-hand column, which starts at 420 and has headings 200 wide.
    Node* page = makePage(&pageW, &pageH, 620);

    // A script: hat, a loop holding a move, an if-else with nested reporters in both parts.
    Block* hat = row(model, QStringLiteral("whenGreenFlag"));
    const QList<BlockSpec>& table = Specs::commandsFor(model);
    // Returns the first match in table order, or null; a negative category accepts any. Callers
    // must handle null, since models differ in their blocks.
    auto firstOf = [&](const QString& type, int category) -> const BlockSpec* {
        for (const BlockSpec& r : table)
            if (!r.isSeparator() && r.type == type && (category < 0 || r.category == category)) return &r;
        return nullptr;
    };
    const BlockSpec* loopRow = nullptr;
    for (const BlockSpec& r : table)
        if (r.op == QLatin1String("doForever") || r.op == QLatin1String("doRepeat")) {
            // doRepeat wins wherever it stands in the table; doForever is kept only while nothing
            // else has been found.
            if (!loopRow || r.op == QLatin1String("doRepeat")) loopRow = &r;
        }
    Block* loop = loopRow ? new Block(*loopRow) : new Block(QStringLiteral("repeat %n"), QStringLiteral("c"), 0x73BE6A, QStringLiteral("doRepeat"));
    const BlockSpec* motion = firstOf(QStringLiteral(" "), Specs::motionCategory);
    const BlockSpec* ifElse = firstOf(QStringLiteral("e"), -1);
    const BlockSpec* boolOp = firstOf(QStringLiteral("b"), Specs::operatorsCategory);
    const BlockSpec* numOp = firstOf(QStringLiteral("r"), Specs::operatorsCategory);
    const BlockSpec* sensor = firstOf(QStringLiteral("r"), 5);
    const BlockSpec* light = firstOf(QStringLiteral(" "), Specs::controlCategory);

    // The whole script is joined as blocks first, and a single view is then made from the hat.
    // insertBlock puts a block below another, while the Sub1 and Sub2 forms put it inside a
    // branch.
    hat->insertBlock(loop);
    Block* move = motion ? new Block(*motion) : new Block(QStringLiteral("move"));
    loop->insertBlockSub1(move);
    if (ifElse) {
        Block* e = new Block(*ifElse);
        move->insertBlock(e);
        if (boolOp) {
            Block* cond = new Block(*boolOp);
            // Reporters are nested only where the outer block has an argument to take them, so a
            // spec without slots stays as it is.
            if (numOp && cond->args().size() > 0) {
                Block* sum = new Block(*numOp);
                if (sensor && sum->args().size() > 0) sum->setArg(0, new Block(*sensor));
                cond->setArg(0, sum);
            }
            e->setArg(0, cond);
        }
        Block* then = light ? new Block(*light) : new Block(QStringLiteral("light"));
        e->insertBlockSub1(then);
        then->showRunFeedback();  // the block running now
        e->insertBlockSub2(motion ? new Block(*motion) : new Block(QStringLiteral("move")));
    }
    BlockView* script = BlockView::make(hat);
    page->addChild(script);
    script->moveTo(20, 24);
    heading(page, QStringLiteral("stack, nesting, run highlight"), 20, 6, 240, QColor("#e8e8e8"));

    // Drop feedback: the insertion bar under a block, the whole-block ghost, a wrap preview.
    const qreal fx = 420;
    heading(page, QStringLiteral("drop feedback"), fx, 6, 200, QColor("#e8e8e8"));
    Block* target = motion ? new Block(*motion) : new Block(QStringLiteral("move"));
    BlockView* tv = BlockView::make(target);
    page->addChild(tv);
    tv->moveTo(fx, 24);
    auto* bar = new BlockShape(BlockShape::CmdShape, 0x6699FF, false, page);
    // The last flag is all that sets the bar apart from the ghost below, which copies the same
    // view.
    bar->copyFeedbackShapeFrom(tv, false, true);
    bar->setXY(fx, 24 + tv->baseShape()->nextBlockY());

    auto* ghost = new BlockShape(BlockShape::CmdShape, 0x6699FF, false, page);
    ghost->copyFeedbackShapeFrom(tv, false, false);
    ghost->setXY(fx, 80);

    // This block only lends its shape to the wrap preview. Its view never joins the page and is
    // read before the block is deleted.
    Block* wrapper = loopRow ? new Block(*loopRow) : new Block(QStringLiteral("repeat"), QStringLiteral("c"));
    BlockView* wv = BlockView::make(wrapper);
    auto* wrap = new BlockShape(BlockShape::LoopShape, 0x6699FF, false, page);
    wrap->copyFeedbackShapeFrom(wv, false, false, 2 * 60);
    wrap->setXY(fx, 130);
    delete wrapper;

    // A menu slot with its list open.
    Block* menuBlock = nullptr;
    for (const BlockSpec& r : table)
        if (!r.isSeparator() && r.spec.contains(QLatin1String("%m.direction"))) {
            menuBlock = new Block(r);
            break;
        }
    if (!menuBlock) menuBlock = new Block(QStringLiteral("go %m.direction"), QStringLiteral(" "), 0xF6AA4F, QStringLiteral("go"));
    BlockView* mv = BlockView::make(menuBlock);
    page->addChild(mv);
    mv->moveTo(fx, 250);
    heading(page, QStringLiteral("choice list"), fx, 232, 200, QColor("#e8e8e8"));
    c.app().root()->addChild(page);
    // Saved before any tap, so neither the open list nor the input shows in this picture.
    c.save(QStringLiteral("blocks-nesting"));
    BlockArgView* slot = nullptr;
    for (const Block::Arg& a : menuBlock->args())
        if (a.slot && a.slot->type == QLatin1String("m")) slot = BlockArgView::of(a.slot);
    if (slot) {
        // A real tap opens the list the way a user would; the steps let it appear before the
        // picture is taken.
        c.app().tap(slot);
        AppDriver::step(2);
        c.save(QStringLiteral("blocks-menu"));
        // Closed here so that the list does not cover the typing picture.
        if (BlockMenu* menu = c.app().root()->blockMenu()) menu->close();
    }
    // Typing into the number slot of the same block: the kit's input sits on the slot.
    BlockArgView* number = nullptr;
    for (const Block::Arg& a : menuBlock->args())
        if (a.slot && a.slot->type == QLatin1String("n")) number = BlockArgView::of(a.slot);
    if (number) {
        // A graphics scene gives its items keyboard focus only while it is active, and a window in
        // a headless run may never be activated by the system.
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&c.app().stage()->scene(), &activate);
        c.app().tap(number);
        AppDriver::step();
        // The three backspaces come first to make room for the digits, enough for a default of up
        // to three characters.
        if (TextInput* input = number->inputField()) input->typeText(QStringLiteral("\b\b\b12345"));
        c.save(QStringLiteral("blocks-typing"));
        // Editing ends after the picture, which needs the open input, and before the page that
        // holds the slot is removed.
        number->endEdit();
    }
    page->removeFromParent(true);
}, true);

}  // namespace
