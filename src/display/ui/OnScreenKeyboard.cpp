#include "display/ui/OnScreenKeyboard.h"

#include <QGuiApplication>
#include <QInputMethod>

void OnScreenKeyboard::fieldFocused() { QGuiApplication::inputMethod()->show(); }

void OnScreenKeyboard::fieldLeft() { QGuiApplication::inputMethod()->hide(); }

void OnScreenKeyboard::fieldChanged() { QGuiApplication::inputMethod()->update(Qt::ImQueryInput); }
