#pragma once
// Hands the keyboard of the stage's window to whoever drives the app by keys (the focus
// manager), and tells it when a pointer or a finger is used, so that it can put its focus ring
// away. The stage knows nothing of focus itself: it only forwards.

#include <Qt>
#include <functional>

class QKeyEvent;

struct KeyPress {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    bool release = false;
    bool autoRepeat = false;
};

class KeyRouter {
public:
    using Handler = std::function<bool(const KeyPress&)>;

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void setPointerHandler(std::function<void()> handler) { pointer_ = std::move(handler); }
    void setFocusLostHandler(std::function<void()> handler) { focusLost_ = std::move(handler); }

    // True when the key was used and must go no further.
    bool key(const KeyPress& press) { return handler_ ? handler_(press) : false; }
    bool keyEvent(QKeyEvent* event);
    void pointerUsed() {
        if (pointer_) pointer_();
    }
    // The window lost the keyboard: no key is held any more.
    void focusLost() {
        if (focusLost_) focusLost_();
    }

private:
    Handler handler_;
    std::function<void()> pointer_;
    std::function<void()> focusLost_;
};
