/*
 * Lays out a column in two kinds of units: the background parts and the list are sized in design
 * units and then scaled, while the title field and the positions are in stage units.
 */
#include "display/SidePanel.h"

#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/ui/List.h"
#include "display/Globals.h"

namespace {
constexpr qreal kInset = 6;  // design units between the panel's edge and the list
}

SidePanel::SidePanel(qreal designWidth, qreal height, Node* parent)
    : Node(parent), width_(designWidth * Globals::scale + Globals::safeLeft) {
    const qreal s = Globals::scale;
    for (const char* symbol : {"PanelBackground", "PanelTitleBar"}) {
        Scale9Image* part = Globals::getS9_noScale("UI", symbol);
        // Divided by `s` because the scale multiplies it back: a design width of 300 at scale 2
        // with a margin of 44 makes the panel 644 wide and the part 322.
        part->setSize(width_ / s, QLatin1String(symbol) == QLatin1String("PanelTitleBar") ? kBarHeight : height / s);
        part->setScaleXY(s);
        addChild(part);
    }
    TextFormat f;
    f.size = 20 * s;
    f.bold = true;
    f.color = QColor("#ffffff");
    title_ = new TextField(designWidth * s, kBarHeight * s, {}, f, this);
    title_->setX(Globals::safeLeft);
    title_->setTouchable(false);

    // A height of 750 at scale 2 leaves 375 - 50 - 12 = 313 for the list.
    list_ = new List(designWidth - 2 * kInset, height / s - kBarHeight - 2 * kInset);
    list_->setScaleXY(s);
    list_->setXY(Globals::safeLeft + kInset * s, (kBarHeight + kInset) * s);
    addChild(list_);
}

qreal SidePanel::barHeight() const { return kBarHeight * Globals::scale; }

void SidePanel::setTitleSpan(qreal left, qreal right) {
    title_->setSize(std::max<qreal>(0, right - left), barHeight());
    title_->setX(left);
}
