#pragma once
// The app's one message box: a dialog over a dimmed screen with a message, OK, an optional
// Cancel and an optional "Don't remind again" check. A new message replaces a shown one
// (text, look, buttons and actions); the replaced message's actions never run.

#include <QPointer>
#include <functional>

#include "display/stage/Node.h"

class Button;
class MovieClip;
class Quad;
class TextField;

class Notify : public Node {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    using ToggleAction = std::function<void(bool)>;

    // The one instance, built on first use (it needs the asset sheet, so not before start-up).
    static Notify& getInstance();
    // Whether the dialog can be built now.
    static bool canShow();
    // Takes the instance off the screen and drops it, so that the next use builds a new one in
    // the language then in force: for tests and tools that start the app more than once.
    static void releaseInstance();

    void showNotify(const QString& message, bool isWarn = false, Action okHandle = {}, bool haveCancle = false,
                    Action cancelHandle = {}, bool haveToggle = false, ToggleAction toggleHandle = {});
    void hideNotify();

    bool isShown() const;
    // For tests and for the screens' own checks.
    QString messageText() const;
    bool isWarning() const;
    bool cancelShown() const;
    bool toggleShown() const;
    Button* okButton() const { return okBtn_; }
    Button* cancelButton() const { return cancelBtn_; }
    Button* checkButton() const { return check_; }

private:
    Notify();
    void build();
    void close(const Action& then);

    static QPointer<Notify> instance_;
    Quad* dim_ = nullptr;
    Node* body_ = nullptr;
    TextField* label_ = nullptr;
    MovieClip* bg_ = nullptr;
    Button* okBtn_ = nullptr;
    Button* cancelBtn_ = nullptr;
    Button* check_ = nullptr;
    qreal okX_ = 0, cancelX_ = 0;
    Action okAction_, cancelAction_;
    ToggleAction toggleAction_;
};
