#pragma once
// The picture-in-picture panel over the scenes: a title bar to drag it by, with its tabs and a
// close button, and below it either the virtual robot's world (with a reset button, the
// ultrasonic distance and the mode the robot runs) or the message log (with pause and export).
// A real robot has no world to show: the panel then holds the log alone.
//
// The panel does no work of its own per frame; whoever opens it calls tick() each frame while
// the world is shown and the robot may change. What a touch changes (a drag, the reset) it shows
// at once.

#include <QList>
#include <functional>

#include "base/EventDispatcher.h"

#include "display/stage/Node.h"

class Button;
class LogView;
class MessageLog;
class Quad;
class Scale9Image;
class TextField;
class VirtualRobot;
class WorldView;

class WorldPanel final : public Node {
    Q_OBJECT
public:
    enum class Tab { World, Log };

    // `contentShare` (0..1] of the usual width (the picture keeps its shape): a scene short of
    // room gets a smaller panel.
    explicit WorldPanel(MessageLog* log, Node* parent = nullptr, qreal contentShare = 1);
    // The panel's size on this screen for that share.
    static QSizeF sizeFor(qreal contentShare = 1);
    // How far the whole panel may be scaled down on this screen (1 on a phone).
    static qreal leastScale();
    ~WorldPanel() override;

    // Shows `robot`'s world, or only the log when there is none (a real robot).
    void showRobot(VirtualRobot* robot);
    bool hasWorld() const;
    Tab tab() const { return tab_; }
    void setTab(Tab tab);
    // Called when the world tab comes or goes, so the opener can start or stop ticking.
    void onTabChange(std::function<void()> fn) { tabChanged_ = std::move(fn); }
    void onClose(std::function<void()> fn) { closed_ = std::move(fn); }
    // Called when a drag by the title has moved the panel and let go.
    void onDragged(std::function<void()> fn) { dragged_ = std::move(fn); }

    // One frame of the world tab: the view and the readings beside it.
    void tick();

    // Writes the log to the documents folder and says where, through the notification dialog.
    void exportLog();

    qreal panelWidth() const { return w_; }
    qreal contentShare() const { return share_; }
    qreal panelHeight() const { return h_; }
    // Keeps the title bar on the screen.
    void moveTo(QPointF topLeft);

    WorldView* worldView() const { return world_; }
    LogView* logView() const { return logView_; }
    Scale9Image* titleBar() const { return title_; }
    Button* tabButton(Tab tab) const { return tab == Tab::World ? worldTab_ : logTab_; }
    Button* closeButton() const { return close_; }
    Button* resetButton() const { return reset_; }
    Button* pauseButton() const { return pause_; }
    Button* exportButton() const { return export_; }
    TextField* distanceText() const { return distanceText_; }
    TextField* modeText() const { return modeText_; }
    // The log tab's line beside its tools: whose messages, how many, or paused.
    TextField* logStatusText() const { return logStatus_; }

private:
    Button* makeTab(const QString& text);
    Button* makeTool(const QString& symbol, qreal x, qreal y, Node* row);
    void refreshTabs();
    void refreshLogStatus();
    void onTitleTouch(Event& e);

    MessageLog* log_;
    Tab tab_ = Tab::World;
    qreal w_ = 0, h_ = 0, titleH_ = 0, share_ = 1;
    Scale9Image* back_ = nullptr;
    Scale9Image* title_ = nullptr;
    Button* worldTab_ = nullptr;
    Button* logTab_ = nullptr;
    Button* close_ = nullptr;
    WorldView* world_ = nullptr;
    LogView* logView_ = nullptr;
    Node* worldRow_ = nullptr;
    Node* logRow_ = nullptr;
    Button* reset_ = nullptr;
    Button* pause_ = nullptr;
    Button* export_ = nullptr;
    TextField* distanceText_ = nullptr;
    TextField* modeText_ = nullptr;
    TextField* logStatus_ = nullptr;
    int shownDistance_ = -1;
    bool pausedLook_ = false;
    QString shownMode_;
    QPointF grabbed_;  // finger minus the panel's corner while the title is dragged
    bool moved_ = false;  // whether the drag going on has moved the panel
    std::function<void()> tabChanged_, closed_, dragged_;
    QList<EventDispatcher::ListenerId> linkListeners_;
};
