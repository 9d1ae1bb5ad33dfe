/*
 * Builds a column of labelled rows on a panel, over a screen-wide clear layer, and turns the
 * touches on each row into an action. The constructor lays everything out once. After that each
 * row passes its touches, with its index, to onRowTouch(), which lights the row and runs the
 * item's action. items_, rows_ and lit_ share that index, so they must stay in the same order.
 * Closing hides the menu at once; disposal waits for the finger to lift when a row has started a
 * drag.
 */
#include "display/blocks/BlockActionMenu.h"

#include <QFontMetricsF>
#include <cmath>

#include "display/blocks/BlockView.h"
#include "display/blocks/TouchManage.h"
#include "display/stage/AppFace.h"
#include "display/stage/Quad.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/UiSkin.h"

namespace {
const QColor kText("#22335c");
const QColor kPressed("#dcecff");
const QColor kRule("#e3e9f2");
constexpr qreal kPadX = 18, kPadY = 6;
}  // namespace

BlockActionMenu::BlockActionMenu(const QList<Item>& items, QPointF at, QSizeF screen, qreal scale, Node* parent)
    : Node(parent), items_(items) {
    setName(QStringLiteral("blockActionMenu"));
    // A scale below 1 counts as 1, so rows never get lower than kRowHeight.
    const qreal k = std::max<qreal>(1, scale);
    // A tap beside the menu closes it; the clear layer takes the whole screen under the panel.
    auto* catcher = new Quad(screen.width(), screen.height(), QColor(0, 0, 0), this);
    catcher->setAlpha(0.01);
    catcher->setXY(-x(), -y());
    catcher->addEventListener(Touch::EVENT, [this](Event& e) {
        const Touch* t = Touch::of(e);
        if (t && t->phase == TouchPhase::Ended) close();
        e.stopPropagation();
    });

    QFont font = AppFace::font(int(kFontSize * k));
    const QFontMetricsF metrics(font);
    qreal textW = 0;
    for (const Item& item : items_) textW = std::max(textW, metrics.horizontalAdvance(item.text));
    // At scale 1 a widest text of 100.3 gives 101 + 36 = 137, while one of 60 gives 96 and is
    // raised to 120.
    const qreal rowW = std::max<qreal>(std::ceil(textW) + 2 * kPadX * k, 120 * k);
    const qreal rowH = kRowHeight * k;
    const qreal panelW = rowW, panelH = rowH * items_.size() + 2 * kPadY * k;

    panel_ = new Node(this);
    panel_->setName(QStringLiteral("panel"));
    panel_->addChild(UiSkin::s9(QStringLiteral("BlockMenuPanel"), panelW, panelH));
    for (int i = 0; i < items_.size(); ++i) {
        auto* row = new Node(panel_);
        row->setName(items_[i].name);
        row->setXY(0, kPadY * k + i * rowH);
        auto* lit = new Quad(rowW, rowH, kPressed, row);
        lit->setVisible(false);
        lit->setTouchable(false);
        if (i > 0) {
            auto* rule = new Quad(rowW - 2 * kPadX * k, 1, kRule, row);
            rule->setXY(kPadX * k, 0);
            rule->setTouchable(false);
        }
        TextFormat f;
        f.size = kFontSize * k;
        f.color = kText;
        f.align = Qt::AlignLeft | Qt::AlignVCenter;
        auto* label = new TextField(rowW - 2 * kPadX * k, rowH, items_[i].text, f, row);
        label->setXY(kPadX * k, 0);
        label->setTouchable(false);
        row->setHitArea(QRectF(0, 0, rowW, rowH));
        row->addEventListener(Touch::EVENT, [this, i](Event& e) { onRowTouch(i, e); });
        rows_ << row;
        lit_ << lit;
    }
    // Beside the finger, so it does not hide what was pressed, and inside the screen.
    const qreal gap = 8 * k;
    // With a screen 400 wide, a panel of 137 and a press at 300, the right side would end at 445,
    // so the panel flips to 300 - 8 - 137 = 155.
    qreal px = at.x() + gap, py = at.y() - panelH / 2;
    if (px + panelW > screen.width()) px = at.x() - gap - panelW;
    // The inner max keeps the upper bound at 0 or more when the panel is larger than the screen;
    // std::clamp requires its bounds in order.
    px = std::clamp<qreal>(px, 0, std::max<qreal>(0, screen.width() - panelW));
    py = std::clamp<qreal>(py, 0, std::max<qreal>(0, screen.height() - panelH));
    panel_->setXY(px, py);
}

Node* BlockActionMenu::rowNamed(const QString& name) const {
    for (Node* r : rows_)
        if (r->name() == name) return r;
    return nullptr;
}

QString BlockActionMenu::rowText(int i) const { return i >= 0 && i < items_.size() ? items_[i].text : QString(); }

void BlockActionMenu::close() {
    if (closed_) return;
    closed_ = true;
    setVisible(false);
    // A row carrying a block still receives the touch: it goes when the touch is over.
    if (!carrying_) dispose();
}

void BlockActionMenu::onRowTouch(int i, Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    e.stopPropagation();
    const Item& item = items_[i];
    TouchManage& drags = TouchManage::getInstance();
    switch (t->phase) {
    case TouchPhase::Began:
        if (closed_) return;
        lit_[i]->setVisible(true);
        if (item.onPress) {
            // Set before close(), which would otherwise dispose of the menu while this row still
            // has to follow the drag.
            carrying_ = true;
            close();
            item.onPress(t->global);
        }
        break;
    case TouchPhase::Moved:
        if (carrying_) drags.follow(t->global);
        else lit_[i]->setVisible(row(i)->hitsLocal(row(i)->globalToLocal(t->global)));
        break;
    case TouchPhase::Ended:
        if (carrying_) {
            carrying_ = false;
            drags.letGo();
            dispose();
            return;
        }
        lit_[i]->setVisible(false);
        // A release outside the row does nothing and leaves the menu open for another try.
        if (closed_ || !row(i)->hitsLocal(row(i)->globalToLocal(t->global))) return;
        // Closing comes first, so the action runs with the menu already hidden.
        close();
        if (item.onTap) item.onTap();
        break;
    }
}
