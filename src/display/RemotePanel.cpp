/*
 * Builds a panel's frame from an image sized in design units and scaled as a whole, with a heading
 * laid out directly in scaled units.
 */
#include "display/RemotePanel.h"

#include "display/stage/Node.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/Globals.h"

TextField* RemotePanel::frame(Node* panel, qreal designWidth, qreal designHeight, const QString& title) {
    const qreal s = Globals::scale;
    Scale9Image* bg = Globals::getS9_noScale("UI", "RemotePanel");
    bg->setSize(designWidth, designHeight);
    bg->setScaleXY(s);
    panel->addChildAt(bg, 0);
    TextFormat f;
    f.size = 20 * s;
    f.bold = true;
    f.color = QColor("#ffffff");
    // The field itself is not scaled, so its size, position and font size each carry the factor
    // `s`.
    auto* heading = new TextField((designWidth - 40) * s, 36 * s, title, f, panel);
    heading->setXY(20 * s, 1 * s);
    heading->setTouchable(false);
    return heading;
}
