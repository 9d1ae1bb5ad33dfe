#pragma once
// The on-screen keyboard of the input method in use, asked for by the text fields: it comes up
// when a field takes the focus and goes when the field loses it. Qt's own keyboard is switched
// to the app's language where it has a layout for it.

#include <QString>

class OnScreenKeyboard final {
public:
    static void fieldFocused();
    static void fieldLeft();
    // The field's text or cursor changed: the keyboard reads them again (for its capitals).
    static void fieldChanged();

    // Qt's keyboard layout for an app language ("de", "zh-CN"), or empty for a language the app
    // does not know. Chinese and Japanese get the American English one: Debian packs none of
    // the keyboard's input methods for them.
    static QString layoutFor(const QString& appLanguage);

    // Switches Qt's keyboard, once it is made, to the app's current language; false where the
    // input method is another one, the keyboard is not made yet or lacks the layout.
    static bool followAppLanguage();

    // Takes Qt's keyboard down while the application object still lives: in the Qt of Debian 12
    // it cannot be taken down after it (it sets a cursor as its items go, which needs the
    // application object). Call once the event loop is over.
    static void release();
};
