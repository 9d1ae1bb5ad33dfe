#include "screens/coding/VarNameDialog.h"

#include "display/ui/TextInput.h"

VarNameDialog::VarNameDialog() : NameDialog(TITLE) { setName(QStringLiteral("varNameDialog")); }

void VarNameDialog::accepted() {
    const QString name = input()->text().trimmed();
    if (name.isEmpty()) return;
    const auto then = onName;  // the dialog is on its way out
    close();
    if (then) then(name);
}
