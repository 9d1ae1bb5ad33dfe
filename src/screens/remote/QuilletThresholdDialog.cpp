/*
 * A label and a slider show one stored threshold, and the slider leads once the dialog is up. The
 * slider counts steps, so values are divided by kStep on the way in and multiplied on the way out.
 * A change then goes in turn to the label, the store, the link and the dialog's listeners.
 */
#include "screens/remote/QuilletThresholdDialog.h"

#include "link/ble/Controller.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/ui/Slider.h"
#include "screens/remote/QuilletCommands.h"
#include "display/RemotePanel.h"
#include "display/Globals.h"
#include "base/Preferences.h"
#include "base/ShareObjMannage.h"
#include "text/Translator.h"

namespace {
qreal u(qreal v) { return v * Globals::scale; }
}  // namespace

unsigned QuilletThresholdDialog::storedThreshold() { return ShareObjMannage::getUintData(Preferences::QUILLET_THRESHOLD); }

QuilletThresholdDialog::QuilletThresholdDialog() {
    setName("thresholdDialog");
    RemotePanel::frame(this, 360, 160, Translator::map("Threshold"));
    TextFormat number;
    number.size = u(30);
    number.bold = true;
    number.color = QColor("#22335c");
    const unsigned value = storedThreshold();
    label_ = new TextField(u(320), u(44), QString::number(value), number, this);
    label_->setName("label");
    label_->setXY(u(20), u(46));
    slider_ = new Slider(u(300), this);
    slider_->setName("slider");
    slider_->setRange(1, 20);
    slider_->setStep(1);
    // Whole-number division: a stored 500 gives step 10, while 520 also gives 10 and the label
    // keeps 520 until the slider moves.
    slider_->setValue(value / kStep);
    slider_->setXY(u(30), u(108));
    // Attached last, so that setting the first value cannot store or send anything.
    slider_->addEventListener(Slider::CHANGE, [this](Event&) { sliderChange(); });
}

void QuilletThresholdDialog::sliderChange() {
    const unsigned value = unsigned(slider_->value()) * kStep;
    label_->setText(QString::number(value));
    ShareObjMannage::setShareData(Preferences::QUILLET_THRESHOLD, value);
    if (Globals::bleControl) Globals::bleControl->writeCharacteristic(QuilletCommands::threshold(label_->text()));
    dispatchEventWith(SET_THRESHOLD_VALUE, false, label_->text());
}
