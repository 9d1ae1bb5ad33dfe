#pragma once
// The new-variable dialog of the coding screen: "Variable Name", a text field, OK and Cancel.
// OK hands the name, white space trimmed, to `onName` unless nothing is left (then the dialog
// stays); Cancel only closes. The screen shows it as a modal pop-up.

#include <functional>

#include "display/NameDialog.h"

class VarNameDialog final : public NameDialog {
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Variable Name");

    VarNameDialog();

    std::function<void(const QString& name)> onName;

private:
    void accepted() override;
};
