#pragma once
// Drives the app by keys. It takes the keys of the stage's window and gives them to the scope
// of the frontmost shown node (see FocusScope): that scope's own handler first, then
//   Tab / Shift+Tab   the next / previous control, round the end;
//   arrow keys        the nearest control that way (inside a row, column or grid);
//   Enter or Space    presses the focused control; Shift+Enter or the menu key runs its
//                     second action (a long press);
//   Left / Right      adjust a focused slider (a point on a picture takes all four);
//   Escape            the scope's back: a dialog or panel closes, a screen goes back.
// The focus ring shows from the first key that moves or uses the focus and goes away at the
// next touch. While a text input has the keyboard, the keys are its own, except Tab, Enter and
// Escape, which leave it.

#include <QHash>
#include <QObject>
#include <QPointer>

#include "base/FrameClock.h"
#include "display/focus/FocusRing.h"
#include "display/stage/KeyRouter.h"

class FocusScope;
class Node;
class Stage;

class FocusManager final : public QObject {
    Q_OBJECT
public:
    // How long the ring keeps following its control after a key (tweens and scrolls move it).
    static constexpr double kFollowSeconds = 1.0;

    // `scale`: the layout scale, for the ring's width.
    FocusManager(Stage* stage, qreal scale);
    ~FocusManager() override;

    // The manager of the running app's stage, or nullptr.
    static FocusManager* current();

    bool handle(const KeyPress& press);
    void pointerUsed();
    // Every held key is let go (the window lost the keyboard).
    void releaseAll();

    bool ringShown() const;
    FocusRing* ring() const { return ring_; }
    FocusScope* activeScope() const;
    // The control that has the focus in the active scope, or nullptr.
    Node* focusedNode() const;
    // Something new may have come up (a dialog, a panel): the ring finds its place again.
    void refresh();

private:
    bool navigate(FocusScope* scope, const KeyPress& press);
    bool textInputHasKeys() const;
    void dropTextFocus();
    void switchTo(FocusScope* scope);
    void follow();
    void place();

    Stage* stage_;
    QPointer<FocusRing> ring_;
    bool shown_ = false;
    QHash<int, QPointer<FocusScope>> held_;
    QPointer<FocusScope> last_;
    FrameClock::Id follow_ = 0;
    qint64 followUntil_ = 0;
};
