/*
 * Picks the remote screen for the current model, puts it on a plain background and watches over
 * its end. The screen is a direct child, which lets it ask for its own removal by dispatching on
 * its parent. That request first silences the screen and then bubbles an event up for the change
 * of scene.
 */
#include "screens/remote/RemoteControl.h"
#include "base/EventNames.h"

#include "link/ble/BleCentral.h"
#include "link/ble/Controller.h"
#include "screens/remote/BanlanceJoyStick.h"
#include "display/ConnectPrompt.h"
#include "screens/remote/GosmerJoyStick.h"
#include "screens/remote/PimloJoyStick.h"
#include "screens/remote/QuilletJoyStick.h"
#include "screens/remote/RemoteScreen.h"
#include "screens/remote/TarvikJoyStick.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "display/Notify.h"

namespace {
// Whether the BLE extension says the device can do BLE at all.
bool bleSupported() {
    // A missing controller or central counts as supported, so the warning needs a central that
    // says no.
    const Controller* link = Globals::bleControl;
    return !link || !link->central() || link->central()->isSupported();
}
}  // namespace

// The new screen has no parent yet; init hands it to the scene with addChild.
RemoteScreen* RemoteControl::makeScreen(const QString& model) {
    if (model == Globals::tarvik) return new TarvikJoyStick;
    if (model == Globals::balanceCar) return new BanlanceJoyStick;
    if (model == Globals::pimlo) return new PimloJoyStick;
    if (model == Globals::Gosmer) return new GosmerJoyStick;
    if (model == Globals::Quillet) return new QuilletJoyStick;
    return nullptr;
}

void RemoteControl::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
    model_ = Globals::currentDevive;
    screen_ = makeScreen(model_);
    if (!screen_) {
        // The device menu offers no other model.
        logger(this, "no remote screen for {0}", model_);
        return;
    }
    screen_->setName("remoteScreen");
    addChild(screen_);
    addEventListener(UI_DESTROY_REMOTE, [this](Event&) { destroyRemote(); });

    // The missing Bluetooth is tested first, since an offer to connect would be pointless without
    // it.
    if (!bleSupported()) {
        Notify::getInstance().showNotify(
            "Bluetooth is not available, please restart the app to ensure that the Bluetooth location service is "
            "licensed, or contact us for after-sales help.",
            true);
    } else if (!Globals::bleIsConnect) {
        ConnectPrompt::show();
    }
}

// Reached from the screen's backHandle, so the screen is silenced here but not deleted.
void RemoteControl::destroyRemote() {
    if (screen_) {
        // Nothing of the screen may keep sending once the scene is on its way out.
        screen_->removeHandle();
        screen_->removeEventListeners();
    }
    dispatchEventWith(EventNames::showFun, true, QStringLiteral("right"));
}
