#pragma once
// The pop-up layer of the UI kit: dialogs above every scene and overlay. A modal pop-up gets a
// cover of its own that blocks and dims the scene below; a centred one sits in the stage's middle.

#include <QList>
#include <QPointer>

#include "display/stage/Node.h"

class PopUpManager {
public:
    // How dark a modal pop-up's cover is: the message box's own dim.
    static constexpr qreal kCoverAlpha = 0.3;

    static void addPopUp(Node* popUp, bool isModal = true, bool isCentered = true);
    // Takes it off the layer (with its cover); disposes it when asked.
    static void removePopUp(Node* popUp, bool dispose = false);
    static void removeAllPopUps(bool dispose = false);
    static bool isPopUp(const Node* popUp);
    static void centerPopUp(Node* popUp);
    static int count();
};
