#include "screens/diy/DiyColorBtn.h"

#include "display/assets/AssetSheet.h"
#include "display/stage/MovieClip.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/LongPress.h"
#include "display/Globals.h"

DiyColorBtn::DiyColorBtn(Node* parent) : Node(parent), skin_(Globals::GetSwf("UI")->buildSprite("DiyColorBtn")) {
    addChild(skin_);
    look_ = qobject_cast<MovieClip*>(skin_->getChildByName("mc"));
    label_ = qobject_cast<TextField*>(skin_->getChildByName("label"));
    if (label_) label_->setTouchable(false);
    setScaleXY(Globals::scale * (Globals::isTablet() ? 0.7 : 1.0));
    addEventListener(Touch::EVENT, [this](Event& e) {
        const Touch* t = Touch::of(e);
        if (t && t->phase != TouchPhase::Moved) press(t->phase == TouchPhase::Began);
    });
    new LongPress(this);  // a child of the button, gone with it
    initBtn(DiyButtonRecord());
}

void DiyColorBtn::initBtn(const DiyButtonRecord& record) {
    dataObj = record;
    const int state = std::clamp(record.color, 0, DiyButtonRecord::kColours);
    if (look_) look_->gotoAndStop(state);
    if (label_) {
        label_->setText(record.name);
        label_->setColor(labelColour(state));
        // A short name stays on one line, a little smaller, rather than breaking mid-word (CJK
        // text breaks anywhere); a long one wraps.
        label_->setWordWrap(false);
        if (label_->fittedSize() < kOneLineSize) label_->setWordWrap(true);
    }
}

int DiyColorBtn::lookState() const { return look_ ? look_->currentFrame() : 0; }

QColor DiyColorBtn::labelColour(int color) {
    // Orange, yellow, lime, sky and pink are light: navy reads on them, white does not.
    static const QColor navy("#22335c");
    switch (color) {
    case 0: return QColor("#4a5a78");
    case 2:
    case 3:
    case 4:
    case 6:
    case 9: return navy;
    default: return Qt::white;
    }
}

void DiyColorBtn::press(bool down) {
    // The face gives way a little under the finger, about its centre.
    const qreal k = down ? 0.94 : 1.0;
    skin_->setPivot(kWidth / 2, kHeight / 2);
    skin_->setXY(kWidth / 2, kHeight / 2);
    skin_->setScaleXY(k);
}
