/*
 * Stretches a bar image over the given width and centres a logo or a text field on it. With the
 * logo no field is made, so titleField() is then null.
 */
#include "display/TitleBar.h"

#include "display/stage/Image.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/Globals.h"

TitleBar::TitleBar(qreal width, const QString& title, Node* parent) : Node(parent) {
    const qreal h = barHeight();
    Scale9Image* bar = Globals::getS9_noScale("UI", "TitleBar");
    // In design units, as the scale follows: 800 wide at scale 2 is set as 400.
    bar->setSize(width / Globals::scale, kHeight);
    bar->setScaleXY(Globals::scale);
    addChild(bar);
    if (title.isEmpty()) {
        Image* logo = Globals::getImage("UI", "TitleLogo");
        const QRectF b = logo->bounds();
        logo->setXY((width - b.width()) / 2, (h - b.height()) / 2);
        logo->setTouchable(false);
        addChild(logo);
    } else {
        TextFormat f;
        f.size = 26 * Globals::scale;
        f.color = QColor("#ffffff");
        f.bold = true;
        // The field takes the middle half of the bar: at a width of 800 it runs from 200 to 600.
        title_ = new TextField(width * 0.5, h * 0.9, title, f, this);
        title_->setXY(width * 0.25, h * 0.05);
        title_->setTouchable(false);
    }
}

qreal TitleBar::barHeight() const { return kHeight * Globals::scale; }
