/*
 * Picks a light colour from a picture and sends it, with two more buttons that step the
 * brightness. A lifted finger and a key press on the focus target both end in pick(), which reads
 * the pixel, paints the swatch and writes the command. Points travel in global coordinates up to
 * colourAt(), which converts them to the picture's own. The dialog writes straight to the
 * Bluetooth controller and not through the remote screen.
 */
#include "screens/remote/QuilletLightDialog.h"

#include "link/ble/Controller.h"
#include "display/stage/Image.h"
#include "display/stage/Quad.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "screens/remote/QuilletCommands.h"
#include "display/RemotePanel.h"
#include "display/Globals.h"
#include "text/Translator.h"

namespace {
qreal u(qreal v) { return v * Globals::scale; }
}  // namespace

QuilletLightDialog::QuilletLightDialog() {
    setName("lightDialog");
    RemotePanel::frame(this, 440, 236, Translator::map("Lights"));

    picture_ = Globals::getImage("UI", "ColorPicture");
    picture_->setName("colorPicture");
    picture_->setXY(u(20), u(56));
    addChild(picture_);
    // Read the picture once now, so the first pick does not have to.
    picture_->colorAt(QPointF(0, 0));
    picture_->addEventListener(Touch::EVENT, [this](Event& e) {
        const Touch* t = Touch::of(e);
        // Only the end of a touch picks, so sliding across the picture sends one command and not a
        // stream.
        if (t && t->phase == TouchPhase::Ended) pick(t->global);
    });

    // An invisible square the focus ring draws round: where Enter picks.
    const QRectF pic = picture_->bounds();
    picker_ = new Quad(u(14), u(14), Qt::transparent, this);
    picker_->setName("picker");
    // Lets touches through to the picture beneath it.
    picker_->setTouchable(false);
    // Half of its 14 units is taken off each way, so the picker's centre starts on the picture's
    // centre.
    picker_->setXY(pic.center().x() - u(7), pic.center().y() - u(7));

    swatch_ = new Quad(u(52), u(52), Qt::black, this);
    swatch_->setName("swatch");
    // Half the side of 52, which makes the square a circle.
    swatch_->setCornerRadius(u(26));
    swatch_->setXY(u(322), u(62));
    swatch_->setTouchable(false);
    Image* ring = Globals::getImage("UI", "SwatchRing");
    ring->setXY(u(316), u(56));
    ring->setTouchable(false);
    addChild(ring);

    minusBtn_ = Globals::getButton("UI", "RemoteDimmerBtn");
    minusBtn_->setName("lightMinusBtn");
    minusBtn_->setText(Translator::map("Dimmer"));
    minusBtn_->setXY(u(280), u(136));
    addChild(minusBtn_);
    // The lambda captures nothing, which works because write() needs no dialog instance.
    minusBtn_->addEventListener(Button::TRIGGERED, [](Event&) { write(QuilletCommands::lightMinus()); });
    plusBtn_ = Globals::getButton("UI", "RemoteBrighterBtn");
    plusBtn_->setName("lightPlusBtn");
    plusBtn_->setText(Translator::map("Brighter"));
    plusBtn_->setXY(u(356), u(136));
    addChild(plusBtn_);
    plusBtn_->addEventListener(Button::TRIGGERED, [](Event&) { write(QuilletCommands::lightPlus()); });
}

QColor QuilletLightDialog::swatchColour() const { return swatch_->color(); }

// Accepts points outside the picture and returns an opaque colour in every case.
QColor QuilletLightDialog::colourAt(QPointF global) const {
    const QRectF r = picture_->boundingRect();
    QPointF local = picture_->globalToLocal(global);
    // A finger that slid off the picture picks the colour at the edge it left by.
    local.setX(std::clamp(local.x(), r.left(), r.right() - 0.01));
    // The right and bottom edges lie just past the last pixel. The 0.01 keeps the point inside: in
    // a picture 100 high, y stops at 99.99, still in row 99.
    local.setY(std::clamp(local.y(), r.top(), r.bottom() - 0.01));
    QColor c = picture_->colorAt(local);
    // A transparent pixel would otherwise give a see-through swatch.
    c.setAlpha(255);
    return c;
}

// The swatch changes even when there is no controller to write to.
void QuilletLightDialog::pick(QPointF global) {
    const QColor c = colourAt(global);
    swatch_->setColor(c);
    write(QuilletCommands::light(c));
}

// Without a controller the text is dropped; it is not kept for later.
void QuilletLightDialog::write(const QString& text) {
    if (Globals::bleControl) Globals::bleControl->writeCharacteristic(text);
}

// Global, because pick() expects the same coordinates as a touch.
QPointF QuilletLightDialog::pickerPoint() const {
    return picker_->localToGlobal(picker_->boundingRect().center());
}

// Describes the picker to keyboard focus: steering moves it without sending, and a press picks the
// colour under it. The lambdas hold this dialog, so the target must not outlive it.
FocusTarget QuilletLightDialog::pickerTarget() {
    FocusTarget t;
    t.node = picker_;
    t.role = FocusRole::Slider;
    t.name = FocusTarget::translated(Translator::noop("Color"));
    t.steer = [this](QPointF way) {
        // Twelve steps across the picture, and never off it.
        const QRectF pic = picture_->bounds();
        // In a picture 240 wide a full step right is 20, so six steps lead from the centre to the
        // edge.
        const QPointF step(pic.width() / 12 * way.x(), pic.height() / 12 * way.y());
        const QPointF c = picker_->bounds().center() + step;
        // The centre is clamped, not the square, so the picker can reach the outermost colours
        // while half of it hangs over the edge. On the very edge colourAt() pulls the point back
        // inside.
        const QPointF clamped(std::clamp(c.x(), pic.left(), pic.right()), std::clamp(c.y(), pic.top(), pic.bottom()));
        picker_->setXY(clamped.x() - picker_->width() / 2, clamped.y() - picker_->height() / 2);
        return true;
    };
    t.press = [this] { pick(pickerPoint()); };
    return t;
}
