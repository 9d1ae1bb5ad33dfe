#pragma once
// The overlay that shows the choices of a block's argument slot. (First form: it only hides.)

#include "platform/display/Node.h"

class BlockMenu : public Node {
    Q_OBJECT
public:
    BlockMenu();
    // Draws the choices of the slot and shows them; hides itself when a choice is made.
    void drawMenu(QObject* slot);
};
