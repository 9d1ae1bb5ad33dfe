#pragma once
// Gives the connected robot a nickname: "Robot nickname", a text field holding the current one,
// OK and Cancel. The name follows the rule of a DIY button's name; OK stores it by the module's
// address (an empty field takes the nickname away) and tells `onSaved`. Shown as a modal pop-up.

#include <functional>

#include "link/ble/BleCentral.h"
#include "display/NameDialog.h"

class NicknameDialog final : public NameDialog {
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Robot nickname");

    explicit NicknameDialog(const BleDevice& device);

    // Opens the dialog for `device` over everything; it closes itself.
    static NicknameDialog* open(const BleDevice& device, std::function<void()> onSaved = {});

    std::function<void()> onSaved;

    const BleDevice& device() const { return device_; }

private:
    void accepted() override;

    BleDevice device_;
};
