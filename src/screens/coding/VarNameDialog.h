#pragma once
// The new-variable dialog of the coding screen: "Variable Name", a text field, OK and Cancel.
// OK hands the name, white space trimmed, to `onName` unless nothing is left (then the dialog
// stays); Cancel only closes. The screen shows it as a modal pop-up.

#include <functional>

#include "display/stage/Node.h"

class Button;
class TextInput;

class VarNameDialog final : public Node {
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Variable Name");

    VarNameDialog();

    std::function<void(const QString& name)> onName;
    // Takes the dialog off the screen and releases it.
    void close();

    TextInput* input() const { return input_; }
    Button* okButton() const { return ok_; }
    Button* cancelButton() const { return cancel_; }

private:
    TextInput* input_ = nullptr;
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
};
