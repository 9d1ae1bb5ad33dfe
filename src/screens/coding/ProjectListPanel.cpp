/*
 * Builds a panel with fixed controls at its head and a scrolling list below, and turns taps into
 * calls to the owner's callbacks. The constructor makes all but the rows; fill() replaces those
 * and removeEntry() takes one out. Three parallel lists hold each entry, its node and its delete
 * button, so an index must mean the same project in all of them. A tap on a delete button only
 * calls onDelete: the row stays until the owner removes it or refills the list.
 */
#include "screens/coding/ProjectListPanel.h"

#include <cmath>

#include "display/stage/Image.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/ui/ScrollView.h"
#include "display/Globals.h"
#include "text/Translator.h"

namespace {
// Design units: the title row, the row of the add button, a project's row and the gaps.
constexpr qreal kTitleH = 44, kAddH = 48, kRowH = 52, kGap = 6, kPad = 10;
qreal u(qreal v) { return v * Globals::scale; }
}  // namespace

ProjectListPanel::ProjectListPanel(qreal height, Node* parent) : Node(parent), height_(height) {
    if (Scale9Image* bg = Globals::getS9_noScale(QStringLiteral("UI"), QStringLiteral("PanelBackground"))) {
        // The height arrives already scaled while kWidth is in design units, so only the height is
        // divided before the scale is applied to both.
        bg->setSize(kWidth, height / Globals::scale);
        bg->setScaleXY(Globals::scale);
        bg->setTouchable(false);
        addChild(bg);
    }
    // The panel itself takes touches, so nothing under it does.
    setHitArea(QRectF(0, 0, u(kWidth), height));

    // The title at the left, the close button at the right of the top row.
    TextFormat tf;
    tf.size = u(17);
    tf.bold = true;
    tf.color = QColor("#22335c");
    tf.align = Qt::AlignLeft | Qt::AlignVCenter;
    title_ = new TextField(u(kWidth - 2 * kPad) - u(kTitleH), u(kTitleH), Translator::map("Projects"), tf, this);
    title_->setWordWrap(false);
    title_->setXY(u(kPad + 4), u(2));
    title_->setTouchable(false);
    close_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("CloseButton"));
    close_->setName(QStringLiteral("closeBtn"));
    close_->setScaleXY(0.6 * Globals::scale);
    // Centres the button in a square as high as the title row: at scale 1 and a width of 30, x is
    // 230 - 10 - 37 = 183.
    close_->setXY(u(kWidth) - u(kPad) - (u(kTitleH) + close_->width()) / 2, u(2) + (u(kTitleH) - close_->height()) / 2);
    addChild(close_);
    close_->addEventListener(Button::TRIGGERED, [this](Event&) {
        if (onClose) onClose();
    });

    // The add button says what it does: the green plus with "New Project" beside it.
    add_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("AddProjectButton"));
    add_->setName(QStringLiteral("addBtn"));
    add_->setScaleXY(0.72);
    TextFormat af = tf;
    // The label goes into a button scaled by 0.72, so its size is divided by that first: 16
    // becomes about 22.2 and shows as 16 again.
    af.size = u(16) / 0.72;
    af.color = QColor("#1f9d63");
    // Measured before the label is attached, while the bounds are those of the plus alone.
    const qreal plusW = add_->bounds().width() / 0.72;
    auto* addLabel = new TextField((u(kWidth - 2 * kPad) - add_->bounds().width()) / 0.72 - u(8), plusW, Translator::map("New Project"), af);
    addLabel->setWordWrap(false);
    addLabel->setXY(plusW + u(8) / 0.72, 0);
    add_->setLabel(addLabel);
    add_->setXY(u(kPad + 2), u(kTitleH) + (u(kAddH) - add_->bounds().height()) / 2);
    addChild(add_);
    add_->addEventListener(Button::TRIGGERED, [this](Event&) {
        if (onAdd) onAdd();
    });
    const qreal top = u(kTitleH + kAddH + 2);
    // The list gets the height left over: at scale 1 a panel of 400 leaves 400 - 94 - 10 = 296.
    list_ = new ScrollView(u(kWidth - 2 * kPad), height - top - u(kPad), this);
    list_->setHorizontalScrollEnabled(false);
    list_->setXY(u(kPad), top);
}

qreal ProjectListPanel::panelWidth() const { return u(kWidth); }

TextField* ProjectListPanel::nameField(int index) const {
    // value() gives null for an index out of range, so the caller gets null as well.
    Node* row = rows_.value(index);
    return row ? qobject_cast<TextField*>(row->getChildByName(QStringLiteral("name"))) : nullptr;
}

void ProjectListPanel::fill(const QList<Entry>& entries) {
    clearEntries();
    const qreal w = u(kWidth - 2 * kPad);
    for (const Entry& e : entries) {
        auto* row = new Node(list_->content());
        row->setHitArea(QRectF(0, 0, w, u(kRowH - 4)));
        if (Scale9Image* bg = Globals::getS9_noScale(QStringLiteral("UI"), QStringLiteral("ProjectRowBg"))) {
            bg->setSize(w / Globals::scale, kRowH - 4);
            bg->setScaleXY(Globals::scale);
            bg->setTouchable(false);
            row->addChild(bg);
        }
        Image* icon = Globals::getImage(QStringLiteral("UI"), e.demo ? QStringLiteral("ProjectDemoIcon")
                                                                     : QStringLiteral("ProjectOwnIcon"));
        icon->setXY(u(5), (u(kRowH - 4) - icon->height()) / 2);
        icon->setTouchable(false);
        row->addChild(icon);
        TextFormat f;
        f.size = u(16);
        f.color = QColor("#22335c");
        f.align = Qt::AlignLeft | Qt::AlignVCenter;
        // A row with a delete button keeps more room at the right: at scale 1, with w = 210, the
        // name ends at 204 for a demo and at 170 otherwise.
        auto* name = new TextField(w - u(e.demo ? 50 : 84), u(kRowH - 4), e.name, f, row);
        name->setName(QStringLiteral("name"));
        name->setWordWrap(false);
        name->setXY(u(44), 0);
        name->setTouchable(false);
        Button* del = nullptr;
        if (!e.demo) {
            del = Globals::getButton(QStringLiteral("UI"), QStringLiteral("ProjectDeleteButton"));
            del->setName(QStringLiteral("deleteBtn"));
            del->setXY(w - del->width() - u(6), (u(kRowH - 4) - del->height()) / 2);
            row->addChild(del);
            del->addEventListener(Button::TRIGGERED, [this, row](Event&) {
                // The index is looked up at the tap, because removeEntry() shifts the rows below
                // the removed one.
                const int i = int(rows_.indexOf(row));
                if (i >= 0 && onDelete) onDelete(i);
            });
        }
        // A tap on the entry (not on its delete button, not a scroll of the list) opens it.
        auto downAt = std::make_shared<QPointF>();
        // The shared point outlives fill() and carries the press position from Began to Ended.
        row->addEventListener(Touch::EVENT, [this, row, del, downAt](Event& ev) {
            const Touch* t = Touch::of(ev);
            if (!t) return;
            if (t->phase == TouchPhase::Began) *downAt = t->global;
            if (t->phase != TouchPhase::Ended) return;
            if (del && t->target && del->containsNode(t->target)) return;
            const QPointF d = t->global - *downAt;
            if (std::abs(d.x()) >= ScrollView::kDragThreshold || std::abs(d.y()) >= ScrollView::kDragThreshold) return;
            const int i = int(rows_.indexOf(row));
            if (i >= 0 && onOpen) onOpen(i);
        });
        entries_ << e;
        rows_ << row;
        // A demo adds a null here, which keeps the three lists in step.
        deletes_ << del;
    }
    layoutRows();
}

void ProjectListPanel::layoutRows() {
    qreal y = 0;
    for (Node* row : std::as_const(rows_)) {
        row->setXY(0, y);
        y += u(kRowH - 4) + u(kGap);
    }
    // Every new layout, also the one after a removal, returns the list to its top.
    list_->setScrollPosition(0, 0);
}

void ProjectListPanel::clearEntries() {
    for (Node* row : std::as_const(rows_)) {
        row->removeFromParent();
        row->dispose();
    }
    rows_.clear();
    deletes_.clear();
    entries_.clear();
}

void ProjectListPanel::removeEntry(int index) {
    if (index < 0 || index >= rows_.size()) return;
    // All three lists drop the same index before the node is disposed of; after removing 1, the
    // former 2 answers to 1.
    Node* row = rows_.takeAt(index);
    deletes_.removeAt(index);
    entries_.removeAt(index);
    row->removeFromParent();
    row->dispose();
    layoutRows();
}
