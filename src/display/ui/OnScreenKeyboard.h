#pragma once
// The on-screen keyboard of the input method in use, asked for by the text fields: it comes up
// when a field takes the focus and goes when the field loses it. Qt's own keyboard shows the
// layout of the session's language (LANG), English where it has none.

class OnScreenKeyboard final {
public:
    static void fieldFocused();
    static void fieldLeft();
    // The field's text or cursor changed: the keyboard reads them again (for its capitals).
    static void fieldChanged();
};
