/*
 * Builds the whole dialog in the constructor, from unscaled sizes that u() multiplies by
 * Globals::scale. Cancel and the back key lead to close(), OK to the subclass's accepted().
 * Nothing here closes the dialog on OK, so accepted() has to call close() when it is done.
 */
#include "display/NameDialog.h"

#include "display/Globals.h"
#include "display/RemotePanel.h"
#include "display/focus/FocusScope.h"
#include "display/ui/Button.h"
#include "display/ui/PopUpManager.h"
#include "display/ui/TextInput.h"
#include "text/Translator.h"

namespace {
constexpr qreal kW = 360, kH = 170;
qreal u(qreal v) { return v * Globals::scale; }
}  // namespace

NameDialog::NameDialog(const QString& title) {
    RemotePanel::frame(this, kW, kH, Translator::map(title));
    input_ = new TextInput(u(300), u(40), this);
    input_->setXY(u(30), u(50));
    input_->setFontSize(u(18));
    cancel_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("CancelButton"));
    ok_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("OkButton"));
    for (Button* b : {cancel_, ok_}) {
        // The text the sheet gives the label serves as the translation key.
        if (b->label()) b->label()->setText(Translator::map(b->label()->text()));
        addChild(b);
    }
    cancel_->setXY(u(30), u(104));
    // Placed by its right edge: at scale 1 a button 80 wide gets x = 330 - 80 = 250.
    ok_->setXY(u(kW - 30) - ok_->width(), u(104));
    cancel_->addEventListener(Button::TRIGGERED, [this](Event&) { close(); });
    ok_->addEventListener(Button::TRIGGERED, [this](Event&) { accepted(); });

    auto* scope = new FocusScope(this);
    scope->add(FocusTarget::textInput(input_, title));
    scope->add(FocusTarget::button(cancel_));
    scope->add(FocusTarget::button(ok_));
    scope->setDefault([this] { return ok_; });
    scope->setEnterInFieldPressesDefault(true);
    scope->setBack([this] { close(); });
}

void NameDialog::close() { PopUpManager::removePopUp(this, true); }
