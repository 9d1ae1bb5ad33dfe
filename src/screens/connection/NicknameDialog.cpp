/*
 * Fills a text field with the nickname stored for a device's identifier and, once accepted, writes
 * the text back under the same identifier, closes the pop-up and runs the caller's callback.
 */
#include "screens/connection/NicknameDialog.h"

#include <QLineEdit>

#include "display/ui/PopUpManager.h"
#include "display/ui/TextInput.h"
#include "link/ble/ModuleName.h"
#include "link/ble/RobotMemory.h"
#include "screens/diy/BtnEditor.h"

NicknameDialog::NicknameDialog(const BleDevice& device) : NameDialog(TITLE), device_(device) {
    setName(QStringLiteral("nicknameDialog"));
    input()->setRestrict(BtnEditor::NAME_CHARACTERS);
    input()->lineEdit()->setMaxLength(RobotMemory::kNicknameMax);
    input()->setPrompt(ModuleName::label(device));
    input()->setText(RobotMemory::nickname(device.identifier));
}

void NicknameDialog::accepted() {
    RobotMemory::setNickname(device_.identifier, input()->text());
    const auto then = onSaved;  // the dialog is on its way out
    close();
    // Calling an empty std::function throws, and onSaved is empty by default.
    if (then) then();
}

NicknameDialog* NicknameDialog::open(const BleDevice& device, std::function<void()> onSaved) {
    // An invalid device gets no dialog, so a caller has to expect nullptr.
    if (!device.isValid()) return nullptr;
    auto* dialog = new NicknameDialog(device);
    dialog->onSaved = std::move(onSaved);
    PopUpManager::addPopUp(dialog, true, true);
    return dialog;
}
