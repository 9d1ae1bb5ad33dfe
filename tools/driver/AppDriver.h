#pragma once
// Drives the whole app headless: fresh state in its own storage directory, a frame clock stepped
// by hand, touches sent to the real scene graph and the stage rendered to pictures. The tests,
// the screenshot tool and the benchmarks share it. The link controller it starts talks to the
// virtual robots, never to a radio.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class BrivelBleTool;
class Node;
class Root;
class Scene;
class Stage;
class VirtualCentral;
class VirtualRobot;

class AppDriver {
public:
    // Resets the frame clock, the globals, the translator and the preference stores, sets the
    // device language to English, and makes `storageDir` the private storage directory.
    explicit AppDriver(const QString& storageDir);
    ~AppDriver();

    // Apps start past their first run (no help note over the home screen) unless asked for one.
    void setFirstRun(bool firstRun) { firstRun_ = firstRun; }

    // Creates the app and runs its start-up up to the sheet loading, without stepping.
    void begin(QSize pixels = QSize(1334, 750), double dpi = 326);
    // Starts the app on a screen of that size and steps until "startApp" has been handled.
    bool start(QSize pixels = QSize(1334, 750), double dpi = 326, int maxFrames = 600);
    // Takes the app down again (the state stays reset for the next start).
    void stop();

    static void step(int frames = 1, int ms = 16);
    static void stepSeconds(double seconds);
    static void flushDeletes();
    // Puts the clock, globals, translator and stores back as at process start (device: English).
    static void resetState();

    // Shows the stage in a window that is the active one, as the app's main does. From then
    // on press, move and release (and all built on them) arrive as mouse events on that
    // window, through the same routing as a finger on the screen, text inputs included.
    void showView();
    // Where press, move and release go once the view is shown, instead of mouse events: a test
    // that sends them as touches (the kind of pointer event, the point on the view's viewport).
    using PointerRoute = std::function<void(int type, QPointF viewportPoint)>;
    void showView(PointerRoute route);
    // Types text as the keyboard would: key presses to whatever has the keyboard focus of the
    // shown window ("\b" is a backspace). Needs showView.
    void typeKeys(const QString& text);

    // Keys as the keyboard gives them: through the shown window when there is one, else
    // straight to the stage's key router. keyDown and keyUp hold a key; key does both.
    void keyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);
    void keyUp(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    void press(QPointF stagePoint);
    void move(QPointF stagePoint);
    void release(QPointF stagePoint);
    void tap(QPointF stagePoint);
    void tap(const Node* node);
    // A finger drag in `steps` moves, one frame apart.
    void drag(QPointF from, QPointF to, int steps = 8);
    static QPointF centreOf(const Node* node);

    BrivelBleTool* tool() const { return tool_.get(); }
    Stage* stage() const;
    Root* root() const;
    Scene* activeScene() const;

    QImage grab() const;

    // The virtual robots behind the app's link controller (null before start).
    static VirtualCentral* virtualRobots();
    // The virtual robot of Globals::currentDevive (null for none).
    static VirtualRobot* currentRobot();
    // Connects the current model's virtual robot the way the connection overlay does (setup,
    // automatic scan), stepping the clock until the link is up and subscribed. False when it
    // did not come up within `maxSeconds`.
    static bool connectVirtualRobot(double maxSeconds = 6);

    // The journey from the function menu of `model` to one of its screens: makes `model` the
    // current model, shows the scene of `kind` ("RemoteControl", "DiyControl", "CodingScreen",
    // "FunMenu") with the slide a card gives it and steps past the slide. The scene on top then
    // (null when none could be made).
    Scene* openScene(const QString& model, const QString& kind);
    // The same journey after connecting the model's virtual robot; null when it did not connect.
    Scene* openSceneConnected(const QString& model, const QString& kind);

private:
    void sendMouse(int type, QPointF stagePoint);
    void sendKey(bool release, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

    std::unique_ptr<BrivelBleTool> tool_;
    bool firstRun_ = false;
    bool throughView_ = false;
    PointerRoute route_;
};
