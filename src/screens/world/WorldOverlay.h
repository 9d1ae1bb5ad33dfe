#pragma once
// The layer above every scene that lets the user watch the robot: while a robot is connected a
// small round button sits in the screen's bottom right corner, and it opens and closes the
// picture-in-picture panel (WorldPanel). The layer itself takes no touches: only the button and
// the open panel do, so the scene below keeps every touch elsewhere. It keeps the message log of
// the whole run, whether the panel is open or not.
//
// Closed, or open on the log, it does nothing per frame. Open on the world tab it ticks only while
// the robot may change its look: while it rolls (its wheels turn or a mode drives it), and while
// anything waits on the frame clock, for a still robot changes only in a delayed call (a message
// it takes, a timed light going out), and all of those follow a text on the link, which the log
// hears. A still robot and a quiet link register no frame handler, so the app sleeps.

#include <QPointer>
#include <optional>

#include "base/FrameClock.h"
#include "display/stage/Node.h"
#include "link/MessageLog.h"

class Button;
class Stage;
class Controller;
class VirtualRobot;
class WorldPanel;

class WorldOverlay final : public Node {
    Q_OBJECT
public:
    // Logs the app's link controller (Globals::bleControl), and the one that replaces it.
    explicit WorldOverlay(Node* parent = nullptr);
    ~WorldOverlay() override;

    // The layer on `stage`'s app layer, or null.
    static WorldOverlay* of(const Stage* stage);

    MessageLog& log() { return log_; }
    Button* openButton() const { return open_; }
    // The panel, once it has been opened.
    WorldPanel* panel() const { return panel_; }
    bool isOpen() const;
    bool ticking() const { return frameId_ != 0; }

    void open();
    void close();

    // How far from the screen's right edge (safe area apart) the corner button reaches: a scene
    // with controls along the bottom edge keeps them left of it.
    static qreal cornerButtonReach();

    // A screen rectangle that takes touches, and how much covering it costs.
    struct Control {
        QRectF area;
        double weight;
    };

private:
    void build();
    void linkChanged(bool up);
    // Ticks or stops as the panel and the robot need; `heard` after a text on the link, whose
    // work for the robot may not be on the clock yet.
    void updateTicking(bool heard = false);
    // The shown robot rolls, or work waits on the clock.
    bool robotMayChange() const;
    // Where the panel opens: the place nearest the middle below the title where it covers no
    // control of the scene (nor the corner button), with the share of the usual width and the
    // scale it may keep there; with no such place, the usual panel where it covers least.
    struct Spot {
        qreal share, scale;
        QPointF topLeft;
    };
    Spot freeSpot(const QList<Control>& scene) const;
    QPointF firstSpot(QSizeF size, const QList<Control>& controls) const;
    QList<Control> sceneControls() const;
    // The corner button goes to the bottom right, or the first free corner if a control is there.
    void placeCornerButton();
    // The connected virtual robot, or null with a real robot (or none).
    VirtualRobot* connectedRobot() const;

    // Follows Globals::bleControl, which may be replaced while the app runs.
    void watchLink();

    // Where the user dragged the panel, kept for its next opening over the same controls (the
    // same screen); any other screen places it afresh.
    struct Kept {
        QList<QRectF> controls;
        qreal share, scale;
        QPointF topLeft;
    };
    std::optional<Kept> kept_;
    static QList<QRectF> areasOf(const QList<Control>& controls);

    QPointer<Controller> link_;
    MessageLog log_;
    Button* open_ = nullptr;
    WorldPanel* panel_ = nullptr;
    FrameClock::Id frameId_ = 0;
    QList<EventDispatcher::ListenerId> listeners_;
};
