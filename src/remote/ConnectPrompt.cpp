/*
 * Asks whether to connect a device; confirming dispatches Root::SHOW_CONNECTING, and the last
 * argument adds Cancel.
 */
#include "remote/ConnectPrompt.h"

#include "shell/Globals.h"
#include "shell/Notify.h"
#include "shell/Root.h"

void ConnectPrompt::show() {
    Notify::getInstance().showNotify(
        "Connect your device now?", false, [] { Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING); }, true);
}
