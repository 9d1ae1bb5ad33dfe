#include "screens/coding/ProjectListPanel.h"

#include <cmath>

#include "display/stage/Image.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/ui/ScrollView.h"
#include "display/Globals.h"

namespace {
constexpr qreal kHead = 56, kRowH = 46, kGap = 6, kPad = 10;
qreal u(qreal v) { return v * Globals::scale; }
}  // namespace

ProjectListPanel::ProjectListPanel(qreal height, Node* parent) : Node(parent), height_(height) {
    if (Scale9Image* bg = Globals::getS9_noScale(QStringLiteral("UI"), QStringLiteral("PanelBackground"))) {
        bg->setSize(kWidth, height / Globals::scale);
        bg->setScaleXY(Globals::scale);
        bg->setTouchable(false);
        addChild(bg);
    }
    // The panel itself takes touches, so nothing under it does.
    setHitArea(QRectF(0, 0, u(kWidth), height));
    add_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("AddProjectButton"));
    add_->setName(QStringLiteral("addBtn"));
    add_->setXY(std::floor((u(kWidth) - add_->width()) / 2), u(6));
    addChild(add_);
    add_->addEventListener(Button::TRIGGERED, [this](Event&) {
        if (onAdd) onAdd();
    });
    list_ = new ScrollView(u(kWidth - 2 * kPad), height - u(kHead) - u(kPad), this);
    list_->setHorizontalScrollEnabled(false);
    list_->setXY(u(kPad), u(kHead));
}

qreal ProjectListPanel::panelWidth() const { return u(kWidth); }

TextField* ProjectListPanel::nameField(int index) const {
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
        icon->setXY(u(5), u(4));
        icon->setTouchable(false);
        row->addChild(icon);
        TextFormat f;
        f.size = u(16);
        f.color = QColor("#22335c");
        f.align = Qt::AlignLeft | Qt::AlignVCenter;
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
                const int i = int(rows_.indexOf(row));
                if (i >= 0 && onDelete) onDelete(i);
            });
        }
        // A tap on the entry (not on its delete button, not a scroll of the list) opens it.
        auto downAt = std::make_shared<QPointF>();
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
    Node* row = rows_.takeAt(index);
    deletes_.removeAt(index);
    entries_.removeAt(index);
    row->removeFromParent();
    row->dispose();
    layoutRows();
}
