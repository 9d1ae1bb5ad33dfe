/*
 * Shows a plain message with Cancel; OK dispatches showConnecting on the global dispatcher.
 */
#include "display/ConnectPrompt.h"

#include "display/Globals.h"
#include "display/Notify.h"
#include "base/EventNames.h"

void ConnectPrompt::show() {
    Notify::getInstance().showNotify(
        "Connect your device now?", false, [] { Globals::dispatcher.dispatchEventWith(EventNames::showConnecting); }, true);
}
