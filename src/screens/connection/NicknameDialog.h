#pragma once
// Gives the connected robot a nickname: "Robot nickname", a text field holding the current one,
// OK and Cancel. The name follows the rule of a DIY button's name; OK stores it by the module's
// address (an empty field takes the nickname away) and tells `onSaved`. Shown as a modal pop-up.

#include <functional>

#include "link/ble/BleCentral.h"
#include "display/stage/Node.h"

class Button;
class TextInput;

class NicknameDialog final : public Node {
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Robot nickname");

    explicit NicknameDialog(const BleDevice& device);

    // Opens the dialog for `device` over everything; it closes itself.
    static NicknameDialog* open(const BleDevice& device, std::function<void()> onSaved = {});

    std::function<void()> onSaved;
    void close();

    const BleDevice& device() const { return device_; }
    TextInput* input() const { return input_; }
    Button* okButton() const { return ok_; }
    Button* cancelButton() const { return cancel_; }

private:
    BleDevice device_;
    TextInput* input_ = nullptr;
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
};
