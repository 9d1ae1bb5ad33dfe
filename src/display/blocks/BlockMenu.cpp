/*
 * Fills a reusable overlay with the choices of one argument slot and hands the chosen one back to
 * that slot. drawMenu() measures the room around the slot, throws the previous list away and
 * builds a new one; it does not change the overlay's visibility, which close() turns off. The row
 * events lead to choose() or close(), and listening_ keeps selection changes made by the code from
 * counting as choices. items_ holds the untranslated values in row order, so a row index is also
 * an index into it.
 */
#include "display/blocks/BlockMenu.h"

#include "display/focus/FocusScope.h"

#include <QFontMetricsF>
#include <cmath>

#include "program/BlockArg.h"
#include "display/blocks/BlockArgView.h"
#include "display/stage/AppFace.h"
#include "display/stage/Quad.h"
#include "display/stage/Stage.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/List.h"
#include "display/ui/UiSkin.h"
#include "display/Globals.h"
#include "text/Translator.h"

BlockMenu::BlockMenu() {
    setVisible(false);
    // Created before panel_ so that it lies beneath it; drawMenu() gives it the real screen size.
    dim_ = new Quad(1, 1, QColor(0, 0, 0), this);
    dim_->setAlpha(0.3);
    dim_->addEventListener(Touch::EVENT, [this](Event& e) {
        const Touch* t = Touch::of(e);
        if (t && t->phase == TouchPhase::Ended) close();
    });
    panel_ = new Node(this);
    // Keys: the rows, starting on the chosen one; Enter chooses, Escape closes.
    auto* scope = new FocusScope(this);
    // The lambdas read list_ when they are called, since each drawMenu() replaces the list.
    scope->setProvider([this] { return FocusTarget::rows(list_, 0); });
    // With no row chosen the index is -1, and the focus starts on the first row.
    scope->setInitial([this] { return list_ ? list_->itemNode(std::max(0, list_->selectedIndex())) : nullptr; });
    scope->setBack([this] { close(); });
}

// Takes the size from Globals if both sides are set, then from the current stage, and last a fixed
// size, so the layout never works with an unset size.
QSizeF BlockMenu::screenSize() const {
    if (Globals::ScreenWidth > 0 && Globals::ScreenHeight > 0) return {Globals::ScreenWidth, Globals::ScreenHeight};
    if (const Stage* s = Stage::current()) return s->size();
    return {667, 375};
}

void BlockMenu::drawMenu(QObject* slotObject) {
    auto* slot = qobject_cast<BlockArgView*>(slotObject);
    if (!slot) {
        close();
        return;
    }
    slot_ = slot;
    kind_ = slot->arg()->type;
    const QString& menu = slot->arg()->menuName;
    QStringList shown;
    if (menu == QLatin1String("var")) {
        // Without a provider of variable names the menu is simply empty.
        items_ = variableNames ? variableNames() : QStringList();
        shown = items_;
    } else {
        items_ = BlockArg::menuItems(Globals::currentDevive, menu);
        for (const QString& item : std::as_const(items_)) shown << Translator::map(item);
    }

    const QSizeF screen = screenSize();
    dim_->setSize(screen.width(), screen.height());
    // The slot's top and bottom centre, in this overlay's units.
    const qreal w = slot->slotWidth(), h = slot->slotHeight();
    slotTop_ = globalToLocal(slot->localToGlobal(QPointF(w / 2, 0)));
    slotBottom_ = globalToLocal(slot->localToGlobal(QPointF(w / 2, h)));
    const qreal above = slotTop_.y();
    const qreal below = screen.height() - slotBottom_.y();
    // With equal room on both sides the list opens below. On a screen 375 high, a slot from 250 to
    // 280 has 250 above and 95 below, so the list opens upward with maxHeight_ 250.
    upward_ = above > below;
    maxHeight_ = upward_ ? above : below;

    // Both are children of panel_, which lives on, so the old ones have to go before new ones are
    // added.
    if (list_) list_->dispose();
    list_ = nullptr;
    if (panelLook_) panelLook_->dispose();
    panelLook_ = nullptr;
    panel_->setVisible(!items_.isEmpty());
    if (items_.isEmpty()) {
        // An empty menu hides the panel but leaves the dim layer as it is, so a tap there can
        // still close the overlay.
        listening_ = false;
        return;
    }

    const QFont font = AppFace::font(kFontSize);
    const QFontMetricsF metrics(font);
    qreal textW = 0;
    for (const QString& s : std::as_const(shown)) textW = std::max(textW, metrics.horizontalAdvance(s));
    // Room for the row's own padding and the check mark of the selected row.
    const qreal listW = std::clamp<qreal>(std::ceil(textW) + 56, 20, screen.width() - 100 - kMarginLeft - kMarginRight);
    const qreal rowsH = items_.size() * kRowHeight;
    // Eight rows need 352; with 250 of room the list gets 240 and scrolls, and with its margins
    // the panel fills the 250 exactly. Three rows need only 132. The height never goes below 20,
    // even if the room does.
    const qreal listH = std::max<qreal>(20, std::min(rowsH, maxHeight_ - 2 * kMarginY));
    const qreal panelW = listW + kMarginLeft + kMarginRight;
    const qreal panelH = listH + 2 * kMarginY;

    panelLook_ = UiSkin::s9(QStringLiteral("BlockMenuPanel"), panelW, panelH);
    // Added before the list, so that the rows are drawn over the panel's picture.
    panel_->addChild(panelLook_);
    list_ = new List(listW, listH, panel_);
    list_->setRowHeight(kRowHeight);
    list_->setFontSize(kFontSize);
    list_->setXY(kMarginLeft, kMarginY);
    for (int i = 0; i < items_.size(); ++i) list_->addItem(shown[i], items_[i]);
    const QVariant current = slot->arg()->argValue;
    // A value that is not on offer gives -1, so no row is marked.
    list_->setSelectedIndex(int(items_.indexOf(current.toString())));

    qreal x = slotTop_.x() - panelW / 2;
    // The panel is centred on the slot, then pushed back inside the screen. The inner maximum
    // keeps the range valid when the panel is wider than the screen, which puts it at the left
    // edge.
    x = std::clamp<qreal>(x, 0, std::max<qreal>(0, screen.width() - panelW));
    const qreal y = upward_ ? slotTop_.y() - panelH : slotBottom_.y();
    panel_->setXY(x, y);

    listening_ = true;
    list_->addEventListener(List::CHANGE, [this](Event& e) {
        if (listening_ && e.data.toBool() && list_) choose(list_->selectedIndex());
    });
    // A tap on the row already chosen closes as well, without a change.
    list_->addEventListener(List::ITEM_TRIGGERED, [this](Event& e) {
        if (listening_ && list_ && e.data.toInt() == list_->selectedIndex()) close();
    });
}

void BlockMenu::choose(int index) {
    // slot_ is a QPointer and turns null if the slot was destroyed while the menu was open.
    if (index < 0 || index >= items_.size() || !slot_) return;
    // Kept in a local because close() clears slot_. The slot gets its value last, when the menu is
    // already shut.
    BlockArgView* slot = slot_;
    const QString item = items_[index];
    close();
    slot->arg()->userChose(item);
}

void BlockMenu::close() {
    // Turned off first, so that clearing the selection on the next line is not taken for a choice.
    // The list itself stays until the next drawMenu(), as this can run inside one of the list's
    // own events.
    listening_ = false;
    if (list_) list_->setSelectedIndex(-1);
    slot_ = nullptr;
    setVisible(false);
}
