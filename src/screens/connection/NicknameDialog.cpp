#include "screens/connection/NicknameDialog.h"

#include <QLineEdit>

#include "display/Globals.h"
#include "display/RemotePanel.h"
#include "display/ui/Button.h"
#include "display/ui/PopUpManager.h"
#include "display/ui/TextInput.h"
#include "link/ble/ModuleName.h"
#include "link/ble/RobotMemory.h"
#include "screens/diy/BtnEditor.h"
#include "text/Translator.h"

namespace {
constexpr qreal kW = 360, kH = 170;
qreal u(qreal v) { return v * Globals::scale; }
}  // namespace

NicknameDialog::NicknameDialog(const BleDevice& device) : device_(device) {
    setName(QStringLiteral("nicknameDialog"));
    RemotePanel::frame(this, kW, kH, Translator::map(TITLE));
    input_ = new TextInput(u(300), u(40), this);
    input_->setXY(u(30), u(50));
    input_->setFontSize(u(18));
    input_->setRestrict(BtnEditor::NAME_CHARACTERS);
    input_->lineEdit()->setMaxLength(RobotMemory::kNicknameMax);
    input_->setPrompt(ModuleName::label(device));
    input_->setText(RobotMemory::nickname(device.identifier));
    cancel_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("CancelButton"));
    ok_ = Globals::getButton(QStringLiteral("UI"), QStringLiteral("OkButton"));
    for (Button* b : {cancel_, ok_}) {
        if (b->label()) b->label()->setText(Translator::map(b->label()->text()));
        addChild(b);
    }
    cancel_->setXY(u(30), u(104));
    ok_->setXY(u(kW - 30) - ok_->width(), u(104));
    cancel_->addEventListener(Button::TRIGGERED, [this](Event&) { close(); });
    ok_->addEventListener(Button::TRIGGERED, [this](Event&) {
        RobotMemory::setNickname(device_.identifier, input_->text());
        const auto then = onSaved;  // the dialog is on its way out
        close();
        if (then) then();
    });
}

NicknameDialog* NicknameDialog::open(const BleDevice& device, std::function<void()> onSaved) {
    if (!device.isValid()) return nullptr;
    auto* dialog = new NicknameDialog(device);
    dialog->onSaved = std::move(onSaved);
    PopUpManager::addPopUp(dialog, true, true);
    return dialog;
}

void NicknameDialog::close() { PopUpManager::removePopUp(this, true); }
