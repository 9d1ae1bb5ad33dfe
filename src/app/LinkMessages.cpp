/*
 * Hands the link's messages to Notify, or holds the first one back while no dialog can be shown. A
 * nonzero startListener_ marks that a message is waiting, and others that cannot be shown
 * meanwhile are only logged.
 */
#include "app/LinkMessages.h"

#include "base/EventNames.h"
#include "base/FrameClock.h"
#include "base/GlobalState.h"
#include "base/Logger.h"
#include "display/Notify.h"
#include "link/ble/Controller.h"

LinkMessages::LinkMessages(Controller* link, QObject* parent) : QObject(parent) {
    connect(link, &Controller::message, this, &LinkMessages::show);
    // These were raised before the connection above could exist, so the signal never brought them
    // here.
    for (const Controller::Message& m : link->takeConstructionMessages()) show(m.text, m.isWarning);
}

LinkMessages::~LinkMessages() {
    // The waiting listener captures this and must not outlive it.
    if (startListener_) GlobalState::dispatcher.removeEventListener(startListener_);
}

void LinkMessages::show(const QString& text, bool isWarning) {
    if (Notify::canShow()) {
        Notify::getInstance().showNotify(text, isWarning);
        return;
    }
    if (startListener_) {
        logger(this, "no dialog for: {0}", text);
        return;
    }
    logger(this, "the message waits for the dialog: {0}", text);
    startListener_ = GlobalState::dispatcher.addEventListener(EventNames::startApp, [this, text, isWarning](Event&) {
        GlobalState::dispatcher.removeEventListener(startListener_);
        // Zero tells the destructor that there is no listener left to remove.
        startListener_ = 0;
        // The first scene is built on "startApp"; the message comes over it.
        FrameClock::shared().callLater(0, [this, text, isWarning] {
            if (Notify::canShow()) Notify::getInstance().showNotify(text, isWarning);
            else logger(this, "no dialog for: {0}", text);
        }, this);
    });
}
