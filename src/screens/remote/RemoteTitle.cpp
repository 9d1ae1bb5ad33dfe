/*
 * Stacks the title once, in the constructor: the plate goes in first so that the icon and the name
 * lie over it.
 */
#include "screens/remote/RemoteTitle.h"

#include "display/stage/Image.h"
#include "display/stage/TextField.h"
#include "display/Globals.h"

RemoteTitle::RemoteTitle(const QString& model, Node* parent) : Node(parent) {
    const qreal s = Globals::scale;
    Image* plate = Globals::getImage("UI", "RemoteTitlePlate");
    addChild(plate);
    // The model string ends the symbol's name here and is also the text shown below.
    Image* icon = Globals::getImage("UI", "RobotIcon" + model);
    // The icon stands a little proud of the plate's left end.
    icon->setScaleXY(s * 0.78);
    icon->setXY(-4 * s, -4 * s);
    addChild(icon);
    TextFormat f;
    f.size = 24 * s;
    f.bold = true;
    f.color = QColor("#ffffff");
    name_ = new TextField(150 * s, 42 * s, model, f, this);
    name_->setWordWrap(false);
    name_->setXY(56 * s, 1 * s);
    setTouchable(false);
}
