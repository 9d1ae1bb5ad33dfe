#include "display/ConnectPrompt.h"

#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"

void ConnectPrompt::show() {
    Notify::getInstance().showNotify(
        "Connect your device now?", false, [] { Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING); }, true);
}
