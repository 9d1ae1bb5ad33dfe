/*
 * Draws one argument slot of a block and lets the user change it. The constructor registers the
 * view as the slot's observer and creates only the parts its type needs; measure() then fits text,
 * outline, triangle and hit area to the slot's current text. A tap recognised by onTouch() goes to
 * activate(), which either announces a menu or calls beginEdit(). While typing lasts, input_ is
 * set and the painted field is hidden; endEdit() reverses both.
 */
#include "display/blocks/BlockArgView.h"
#include "display/blocks/TouchManage.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/BlockView.h"
#include "display/stage/AppFace.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/TextInput.h"
#include "display/Globals.h"
#include "base/EventNames.h"

// The small dark triangle of a menu slot.
class BlockArgTriangle final : public Node {
public:
    BlockArgTriangle() {
        // Qt does not call paint() for an item that has this flag set.
        setFlag(QGraphicsItem::ItemHasNoContents, false);
        setTouchable(false);
    }
    QRectF boundingRect() const override { return {0, 0, 6, 3}; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 0, 0, 153));
        const QPointF pts[] = {{0, 0}, {6, 0}, {3, 3}};
        p->drawPolygon(pts, 3);
    }
};

namespace {

// How far beside its outline a slot still takes a touch (stage units).
constexpr qreal kReachBeside = 6;

QFont slotFont() { return AppFace::font(BlockView::argTextSize()); }

// Kinds not named here, the menu kind "m" and the colour kind "c" among them, get the rectangle.
int shapeKindFor(const QString& kind) {
    if (kind == QLatin1String("b")) return BlockShape::BooleanShape;
    if (kind == QLatin1String("d") || kind == QLatin1String("n")) return BlockShape::NumberShape;
    return BlockShape::RectShape;
}

}  // namespace

qreal BlockArgView::textWidth(const QString& text) {
    if (text.isEmpty()) return 0;
    static QFont font;
    // No real text size equals -1, so the first call builds the font; later calls rebuild it only
    // when the size or the family has changed.
    static qreal fontSize = -1;
    static QString family;
    if (fontSize != BlockView::argTextSize() || family != AppFace::family()) {
        font = slotFont();
        fontSize = BlockView::argTextSize();
        family = AppFace::family();
    }
    return QFontMetricsF(font).horizontalAdvance(text);
}

BlockArgView* BlockArgView::of(const BlockArg* arg) {
    // The cast gives null both for a slot without an observer and for one watched by some other
    // class.
    return arg ? dynamic_cast<BlockArgView*>(arg->observer()) : nullptr;
}

BlockArgView* BlockArgView::make(BlockArg* arg) {
    if (!arg) return nullptr;
    if (BlockArgView* v = of(arg)) return v;
    return new BlockArgView(arg);
}

// The slot must not be null: make() checks that, the constructor does not.
BlockArgView::BlockArgView(BlockArg* arg) : arg_(arg) {
    arg_->setObserver(this);
    const qreal size = BlockView::argTextSize();
    shape_ = new BlockShape(shapeKindFor(arg->type), arg->color(), true, this);
    if (arg->type == QLatin1String("c")) {
        width_ = 13;
        shape_->setWidthAndTopHeight(13, 13);
    } else {
        // The width of 30 is provisional; measure() replaces it at the end of the constructor.
        shape_->setWidthAndTopHeight(30, size + (arg->hasInput() ? 8 : 6));
    }
    if (arg->type == QLatin1String("p")) shape_->setVisible(false);
    if (arg->type == QLatin1String("d") || arg->type == QLatin1String("m")) {
        triangle_ = new BlockArgTriangle;
        triangle_->setY(2);
        addChild(triangle_);
    }
    // measure() and beginEdit() use field_ without a null check, under these same conditions, so
    // the tests have to stay in step.
    if (arg->hasLabel() || arg->hasInput()) {
        TextFormat f;
        f.size = size;
        f.color = Qt::black;
        f.align = (centred() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        field_ = new TextField(10, size + 10, {}, f, this);
        field_->setWordWrap(false);
        field_->setAutoScale(false);
        field_->setTouchable(false);
        const QPointF inset = textInset();
        field_->setXY(inset.x(), inset.y() + (arg->hasInput() ? -1 : -2));
    }
    addEventListener(Touch::EVENT, [this](Event& e) { onTouch(e); });
    setHitArea(QRectF(0, 0, 30, size + 8));
    setMinTouchSize(kFingerSize);
    // Comes last because it works on the outline, the field and the triangle made above.
    measure();
}

BlockArgView::~BlockArgView() {
    // A slot deleting its figure lets go of it first; a figure destroyed from outside lets go
    // of the slot, which stays with its block.
    if (arg_ && arg_->observer() == this) arg_->setObserver(nullptr);
}

QPointF BlockArgView::textInset() const {
    if (arg_->type == QLatin1String("b")) return {5, 0};
    if (arg_->numberType != BlockArg::NT_NOT_NUMBER) return {3, 0};
    return {2, -1};
}

QRectF BlockArgView::touchReach() const {
    const QRectF box(0, 0, width_, slotHeight());
    const auto* block = qobject_cast<const BlockView*>(parentNode());
    const qreal sx = std::abs(sceneTransform().m11());
    if (!block || sx <= 0) return box;
    const QRectF row = mapRectFromItem(block, QRectF(0, 0, block->blockWidth(), block->baseShape()->topHeight() / 2));
    // The margin is fixed on the stage, so it is divided by the scene scale: at scale 0.5 it
    // becomes 12 local units on each side. A scale of 0 has already returned the plain box above.
    const qreal margin = kReachBeside / sx;
    return QRectF(box.left() - margin, std::min(row.top(), box.top()), box.width() + 2 * margin,
                  std::max(row.bottom(), box.bottom()) - std::min(row.top(), box.top()));
}

bool BlockArgView::centred() const { return arg_->hasInput() && arg_->numberType != BlockArg::NT_NOT_NUMBER; }

qreal BlockArgView::slotWidth() const { return width_; }
qreal BlockArgView::slotHeight() const { return shape_->topHeight() / 2; }

void BlockArgView::measure() {
    const qreal size = BlockView::argTextSize();
    if (arg_->hasInput()) {
        const QString& text = arg_->shownText();
        // For an "n" slot, a text 20.2 wide gives 21 + 5 = 26 here and a slot of 26 + 6 + 3 = 35;
        // an empty text gives 15 and a slot of 24.
        const qreal inputW = std::max<qreal>(15, std::ceil(textWidth(text)) + 5);
        const qreal e = arg_->type == QLatin1String("n") ? 3 : arg_->type == QLatin1String("b") ? 8 : 0;
        width_ = std::max<qreal>(14, inputW + 6 + e);
        field_->setText(text);
        if (centred()) {
            // A number sits in the middle of its pill, as it does on a keypad.
            field_->setSize(width_, size + 10);
            field_->setX(0);
        } else {
            field_->setSize(inputW, size + 10);
        }
        if (input_) {
            // Setting a line edit's text moves its cursor to the end, so equal text is left alone
            // while the user is typing.
            if (input_->text() != text) input_->setText(text);
            input_->setSize((centred() ? width_ : width_ - textInset().x()) * 2 + 24, (size + 8) * 2 + 8);
        }
    } else if (arg_->hasLabel()) {
        const QString& text = arg_->shownText();
        const qreal labelW = std::max<qreal>(10, std::ceil(textWidth(text)) + 4);
        field_->setText(text);
        field_->setSize(labelW, size + 10);
        // A text 30 wide makes a label of 34 and a slot of 55; the extra 21 leaves room for the
        // triangle at the right.
        width_ = std::max<qreal>(14, labelW + 8 + 13);
    } else if (arg_->type == QLatin1String("c")) {
        shape_->setColor(arg_->color());
    }
    // The triangle is 6 wide and stops 3 short of the right edge: in a slot of 55 it runs from 46
    // to 52.
    if (triangle_) triangle_->setXY(width_ - 6 - 3, (slotHeight() - triangle_->boundingRect().height()) / 2);
    if (arg_->type != QLatin1String("c")) shape_->setWidth(width_);
    setHitArea(QRectF(0, 0, width_, slotHeight()));
    shape_->redraw();
}

void BlockArgView::beginEdit() {
    // A second call during typing is ignored, so a slot has at most one input.
    if (!arg_->hasInput() || input_) return;
    const qreal size = BlockView::argTextSize();
    // The kit's input works in its own units (font 18, inset 12 × 4): shown at half size it
    // puts its line edit right on the slot's text.
    input_ = new TextInput((width_ - textInset().x()) * 2 + 24, (size + 8) * 2 + 8);
    input_->setScaleXY(0.5);
    input_->setFontSize(size * 2);
    input_->setXY(textInset().x() - 6, -2);
    // No box of its own over the slot: the slot's outline, lit, is the editor's frame.
    input_->setFramed(false);
    if (centred()) {
        // At half size the 12-unit inset measures 6, so starting at -6 lines the text area up with
        // the slot: a width of 35 gives 94 units, shown as 47, which is 35 plus 6 on either side.
        input_->setXY(-6, -2);
        input_->setSize(width_ * 2 + 24, (size + 8) * 2 + 8);
        if (QLineEdit* edit = input_->lineEdit()) edit->setAlignment(Qt::AlignCenter);
    }
    shape_->setGlow(true);
    if (arg_->numberType != BlockArg::NT_NOT_NUMBER) input_->setRestrict(BlockArg::NUMBER_CHARS);
    // Filled before the change listener is added, so the starting text is not passed to
    // userTyped().
    input_->setText(arg_->shownText());
    addChild(input_);
    field_->setVisible(false);
    input_->addEventListener(TextInput::CHANGE, [this](Event& e) {
        if (e.data.toBool() && input_) arg_->userTyped(input_->text());
    });
    if (QLineEdit* edit = input_->lineEdit())
        connect(edit, &QLineEdit::editingFinished, this, [this] { endEdit(); });
    input_->setFocus();
}

void BlockArgView::endEdit() {
    if (!input_) return;
    TextInput* input = input_;
    // Cleared before the input is disposed of: if losing focus emits editingFinished again,
    // endEdit() finds no input and returns.
    input_ = nullptr;
    field_->setVisible(true);
    shape_->setGlow(false);
    input->dispose();
}

void BlockArgView::removeTouch() {
    endEdit();
    removeEventListeners(Touch::EVENT);
    setTouchable(false);
}

void BlockArgView::onTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    // The press is only noted and not stopped, so listeners further up can still start a drag or a
    // long press from it.
    if (t->phase == TouchPhase::Began) {
        down_ = true;
        downX_ = t->global.x();
        return;
    }
    if (t->phase != TouchPhase::Ended || !down_) return;
    down_ = false;
    // The touch carried the block: it was a drag, not a tap on the slot.
    if (TouchManage::getInstance().isDragging()) return;
    // A long press opens the block's menu, never the slot's.
    if (TouchManage::getInstance().heldLong()) return;
    // Only sideways travel counts: a tap may drift up or down on a scrolling palette.
    if (std::abs(t->global.x() - downX_) >= 1) return;
    // Only a recognised tap is kept from the listeners further up; the releases rejected above
    // travel on.
    e.propagationStopped = true;
    activate();
}

void BlockArgView::activate() {
    // The menu takes precedence: a slot that both opens a menu and accepts input does not start
    // typing from here.
    if (arg_->opensMenu()) {
        // The view is sent as a QObject pointer, so a receiver has to take that type out of the
        // variant and cast it back.
        Globals::dispatcher.dispatchEventWith(EventNames::showBlockmenu, QVariant::fromValue<QObject*>(this));
    } else if (arg_->hasInput()) {
        beginEdit();
    }
}
