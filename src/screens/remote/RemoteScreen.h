#pragma once
// What the five remote screens share: a full-screen container that builds itself when it is
// added to the display tree, the backdrop, the title picture and the back button, and the
// three ways a screen sends:
//   send(text)          while a robot is connected writes at once, else shows the connect prompt;
//   sendLater(text, s)  the same test at once, the write `s` seconds later on the frame clock;
//   sendUnchecked(text) writes without the test (the link drops it while nothing is connected);
//   sendStop(text)      as send, but the screen's texts still waiting on the link are dropped and
//                       this one goes next: a stop must not wait behind the drive commands.
//
// Back dispatches "ui_destroy_remote" on the parent scene and drops the screen's own listeners;
// the scene then calls removeHandle(), which every screen extends to stop its timers, frame
// handler and button handling and to dispose its joystick.
//
// A screen runs onUpdate() each frame only while it has work for every frame (a finger on the
// knob, tilt steering): a still screen registers no frame handler, so the app sleeps.

#include <QList>
#include <QPair>
#include <QPointer>
#include <functional>
#include <memory>

#include "base/FrameClock.h"
#include "display/focus/FocusTarget.h"
#include "display/stage/Node.h"
#include "screens/remote/JoyStick.h"

class Button;
class FocusScope;
class Image;
class RemoteKeys;
class MovieClip;

class RemoteScreen : public Node {
    Q_OBJECT
public:
    explicit RemoteScreen(QString model);
    ~RemoteScreen() override;

    const QString& model() const { return model_; }
    bool built() const { return built_; }

    virtual void removeHandle();
    void backHandle(Event& event);

    // What the screen does each frame while it ticks.
    virtual void onUpdate() {}
    bool ticking() const { return frameHandler_ != 0; }

    // The first node of that name inside the screen (for tests and screenshots).
    Node* part(const QString& name) const;
    Button* button(const QString& name) const;
    JoyStick* joyStick() const { return joystick_; }

    // Drawn smaller on tablets.
    static qreal tabletScale();

    // The keyboard: Tab walks the buttons and the joystick in reading order, the arrow keys and
    // W, A, S, D drive (see RemoteKeys), Escape is back. A panel or dialog of the screen that
    // has a scope of its own (panelScope) keeps its controls to itself.
    FocusScope* focusScope() const { return scope_; }
    RemoteKeys* drivingKeys() const { return keys_.get(); }
    // The controls inside `root` the keyboard reaches: buttons, sliders and the knob, in
    // reading order, leaving out what lies inside a node with a scope of its own.
    QList<FocusTarget> focusTargetsIn(Node* root) const;

protected:
    // Builds the whole screen; called once, when the screen is first on the display tree.
    virtual void build() = 0;
    void fitCaptions();

    // Backdrop covering the screen, or scaled to its height and centred.
    enum class Fit { Cover, Height };
    void makeBackground(const QString& symbol, Fit fit = Fit::Cover);
    void makeChrome();

    // A button of the sheet, named `name`, with its caption (an English text, shown translated;
    // empty keeps the sheet's), at (x, y) in `parent`, listened to until removeHandle.
    Button* makeButton(const QString& symbol, const QString& name, const QString& caption, Node* parent, qreal x,
                       qreal y, std::function<void(Button*)> handler);
    void listen(Button* button, std::function<void(Button*)> handler);

    // The joystick on its base inside a group at (x, y), drawn at `groupScale`.
    Node* makeJoystick(const QString& baseSymbol, qreal x, qreal y, std::function<void()> resetStickCall,
                       std::function<void()> cheakAngleFun);
    MovieClip* makeClip(const QString& symbol, Node* parent, qreal x, qreal y);

    // Whether two driving keys make a diagonal: the models that steer in eight directions.
    virtual bool drivesDiagonally() const { return false; }
    // The driving keys; a screen without a joystick makes its own.
    virtual std::unique_ptr<RemoteKeys> makeKeys();
    // A scope for a panel or dialog of the screen: its controls, and `close` for Escape.
    // `first` gives controls the walk of the panel does not find, ahead of the rest.
    FocusScope* panelScope(Node* panel, std::function<void()> close, std::function<QList<FocusTarget>()> first = {});
    // The English name of a button that shows no caption, or "".
    static QString nameOfButton(const QString& buttonName);

    // Calls onUpdate() once a frame, from the next frame on, while `on`.
    void setTicking(bool on);

    void send(const QString& text);
    void sendLater(const QString& text, double seconds);
    void sendUnchecked(const QString& text);
    void sendStop(const QString& text);
    static bool connected();

    // Stage units of a length in design units.
    static qreal u(qreal designUnits);
    qreal screenWidth() const;
    qreal screenHeight() const;
    qreal leftEdge() const;
    qreal rightEdge() const;

    QPointer<JoyStick> joystick_;
    Node* joystickGroup_ = nullptr;
    Button* backBtn_ = nullptr;

private:
    void buildFocus();
    void collectTargets(Node* node, QList<FocusTarget>& out) const;

    QString model_;
    FocusScope* scope_ = nullptr;
    std::unique_ptr<RemoteKeys> keys_;
    bool built_ = false;
    FrameClock::Id frameHandler_ = 0;
    QList<QPair<QPointer<Button>, quint64>> buttonListeners_;
};
