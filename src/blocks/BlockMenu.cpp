/*
 * Starts hidden, and drawMenu() hides it again whatever the slot.
 */
#include "blocks/BlockMenu.h"

BlockMenu::BlockMenu() { setVisible(false); }

void BlockMenu::drawMenu(QObject* slot) {
    Q_UNUSED(slot);
    setVisible(false);
}
