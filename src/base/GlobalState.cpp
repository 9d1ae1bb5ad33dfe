/*
 * Defines the global event bus; the reset drops every listener on it.
 */
#include "base/GlobalState.h"

EventDispatcher GlobalState::dispatcher;

void GlobalState::resetForTests() {
    bleIsConnect = false;
    currentDevive.clear();
    dispatcher.removeEventListeners();
}
