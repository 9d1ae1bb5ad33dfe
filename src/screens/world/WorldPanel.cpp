/*
 * Lays out a draggable panel with two tabs and keeps its readings current. The constructor builds
 * both pages once, on the same spot, from the sizes metricsFor() works out, and showRobot() then
 * decides which tabs exist. Tab changes go through setTab(), which shows one page and brings it up
 * to date: tick() for the world, refreshLogStatus() for the log. tick() first lets the WorldView
 * refresh, then copies its distance and the robot's mode into the text fields. New log lines and
 * link events reach the status line while its row is visible. Closing, tab changes and finished
 * drags are handed to callbacks the opener sets.
 */
#include "screens/world/WorldPanel.h"

#include <algorithm>

#include "base/Platform.h"
#include "display/stage/Image.h"
#include "display/stage/Quad.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "display/Notify.h"
#include "text/Translator.h"
#include "link/robots/AutoPilot.h"
#include "link/robots/VirtualRobot.h"
#include "screens/world/LogView.h"
#include "link/MessageLog.h"
#include "link/ble/Controller.h"
#include "link/ble/ModuleName.h"
#include "base/EventNames.h"
#include "screens/world/WorldView.h"

namespace {
const QColor kNavy(0x22, 0x33, 0x5c);
const QColor kSecondary(0x4a, 0x5a, 0x78);
const QColor kDeepBlue(0x17, 0x66, 0xc4);
constexpr qreal kTabStep = 72;  // design units from one tab to the next
constexpr qreal kTabW = 68, kTabH = 26, kTabX = 6;

// The caption of a mode the robot runs by itself, as its remote button reads.
QString modeCaption(const QString& mode) {
    // A mode not listed here, the empty one included, gets an empty caption, which leaves the mode
    // text blank.
    if (mode == QLatin1String("avoid")) return Translator::map("Avoid");
    if (mode == QLatin1String("tracking")) return Translator::map("Tracking");
    if (mode == QLatin1String("follow")) return Translator::map("Follow");
    if (mode == QLatin1String("second follow")) return Translator::map("Follow 2");
    if (mode == QLatin1String("explore")) return Translator::map("Explore");
    return {};
}
}  // namespace

namespace {
// The constructor, sizeFor() and leastScale() take their sizes from here, so the size a caller
// plans with is the size the panel is built at.
struct Metrics {
    qreal w, h, titleH, pad, rowH, toolStep, contentW, contentH;
};

Metrics metricsFor(qreal contentShare) {
    const qreal s = Globals::scale;
    Metrics m{};
    m.titleH = std::max(34 * s, Node::kFingerSize);
    // Never narrower than the two tabs and the close button need, with a little bar between.
    const qreal least = kTabX * s + kTabStep * s + kTabW * s + m.titleH + 4 * s;
    // The share is held within 0.1 to 1 before it is applied, and least wins over a small share.
    // With a scale of 1, a screen 800 wide and a title bar 44 high, the usual width is 800 * 0.36
    // = 288; a share of 0.5 asks for 144, but least is 6 + 72 + 68 + 44 + 4 = 194, so the panel is
    // 194 wide.
    m.w = std::round(std::max(std::max(Globals::ScreenWidth * 0.36, 220 * s) * std::clamp(contentShare, 0.1, 1.0), least));
    // The title bar and the row of tools are at least a finger high, so that each tab and tool
    // answers to a finger-sized square and the bar keeps room to be dragged by.
    m.titleH = std::max(34 * s, Node::kFingerSize);
    m.pad = 8 * s;
    m.rowH = std::max(30 * s, Node::kFingerSize + 6);
    m.toolStep = std::max(34 * s, Node::kFingerSize + 4);
    m.contentW = m.w - 2 * m.pad;
    m.contentH = std::round(m.contentW * 0.62);
    // The constructor stacks its parts by the same sum: the content starts at titleH + pad and the
    // tool row 4 * s below the content. A gap changed here has to change there too, or the row
    // leaves the background.
    m.h = m.titleH + m.pad + m.contentH + 4 * s + m.rowH + m.pad;
    return m;
}
}  // namespace

qreal WorldPanel::leastScale() {
    // Scaled down no further than keeps the tools a finger apart and the bar a finger high.
    const Metrics m = metricsFor(1);
    // The stricter of the two limits wins. With a finger size of 44 and a scale of 2, toolStep and
    // titleH are both 68, so the limits are 48 / 68 = 0.71 and 44 / 68 = 0.65, and the result is
    // 0.71. With a scale of 1 toolStep is itself 48, which gives 1.
    return std::min(1.0, std::max((Node::kFingerSize + 4) / m.toolStep, Node::kFingerSize / m.titleH));
}

QSizeF WorldPanel::sizeFor(qreal contentShare) {
    const Metrics m = metricsFor(contentShare);
    return {m.w, m.h};
}

// The panel keeps a plain pointer to the log and reads it on later refreshes, so the log has to
// outlive the panel.
WorldPanel::WorldPanel(MessageLog* log, Node* parent, qreal contentShare) : Node(parent), log_(log) {
    const qreal s = Globals::scale;
    const Metrics m = metricsFor(contentShare);
    w_ = m.w;
    h_ = m.h;
    share_ = contentShare;
    titleH_ = m.titleH;
    const qreal pad = m.pad, rowH = m.rowH, toolStep = m.toolStep, contentW = m.contentW, contentH = m.contentH;

    back_ = Globals::getS9_noScale("UI", "PanelBackground");
    back_->setSize(w_, h_);
    addChild(back_);
    title_ = Globals::getS9_noScale("UI", "PanelTitleBar");
    title_->setSize(w_, titleH_);
    addChild(title_);
    // The panel itself is dragged by its bar: the listener sits on the panel, so that the tabs
    // and the close button on the bar may take touches beside their art.
    addEventListener(Touch::EVENT, [this](Event& e) { onTitleTouch(e); });

    worldTab_ = makeTab(Translator::map("World"));
    logTab_ = makeTab(Translator::map("Log"));
    // showRobot() puts the log tab beside the world tab, or in its place.
    const qreal tabY = (titleH_ - worldTab_->height()) / 2;
    worldTab_->setXY(kTabX * s, tabY);
    logTab_->setY(tabY);
    worldTab_->addEventListener(Button::TRIGGERED, [this](Event&) { setTab(Tab::World); });
    logTab_->addEventListener(Button::TRIGGERED, [this](Event&) { setTab(Tab::Log); });

    close_ = Globals::getButton("UI", "CloseButton");
    close_->setScaleXY(0.6 * s);
    close_->setXY(w_ - titleH_ / 2 - close_->width() / 2, (titleH_ - close_->height()) / 2);
    // The button does not hide the panel; it tells the opener, who decides what closing means.
    close_->addEventListener(Button::TRIGGERED, [this](Event&) {
        if (closed_) closed_();
    });
    addChild(close_);

    const qreal top = titleH_ + pad;
    world_ = new WorldView(contentW, contentH, this);
    world_->setXY(pad, top);
    // A drag moves the robot between frames: the readings follow at once.
    world_->addEventListener(Touch::EVENT, [this](Event&) { tick(); });
    logView_ = new LogView(log_, contentW, contentH, this);
    logView_->setXY(pad, top);
    logView_->addEventListener(LogView::PAUSE_CHANGE, [this](Event&) { refreshLogStatus(); });
    // Passing this as the context lets Qt drop the connection when the panel is destroyed. Lines
    // that arrive while the row is hidden are not counted here; setTab() refreshes the status when
    // the log is shown.
    connect(log_, &MessageLog::lineAdded, this, [this] {
        if (logRow_->isVisible()) refreshLogStatus();
    });

    const qreal rowY = top + contentH + 4 * s;
    // Both rows get the same position, and refreshTabs() keeps one of them visible at a time.
    worldRow_ = new Node(this);
    worldRow_->setXY(pad, rowY);
    reset_ = makeTool("WorldResetBtn", 0, 0, worldRow_);
    reset_->addEventListener(Button::TRIGGERED, [this](Event&) {
        // The view holds the robot through a QPointer, so it can turn null while the button is
        // still there.
        VirtualRobot* robot = world_->robot();
        if (!robot) return;
        const World::Pose start = World::startPose();
        robot->state().place(start.x, start.y, start.heading, FrameClock::shared().now());
        tick();
    });
    TextFormat info{QString(), 11 * s, kNavy, true, Qt::AlignLeft | Qt::AlignVCenter};
    // The toolStep in the width cancels the one in the position: the text ends at contentW * 0.55
    // + 36 * s, and the mode text starts at contentW * 0.55 + 40 * s. The gap is 4 * s however
    // wide the tools are spaced. With contentW 272 and s 1 that is 185.6 and 189.6.
    distanceText_ = new TextField(contentW * 0.55 - (toolStep - 36 * s), rowH, QString(), info, worldRow_);
    distanceText_->setWordWrap(false);
    distanceText_->setX(toolStep);
    info.align = Qt::AlignRight | Qt::AlignVCenter;
    info.color = QColor(0x6b, 0x4f, 0xd1);
    modeText_ = new TextField(contentW * 0.45 - 40 * s, rowH, QString(), info, worldRow_);
    modeText_->setWordWrap(false);
    modeText_->setX(contentW - modeText_->boundingRect().width());

    logRow_ = new Node(this);
    logRow_->setXY(pad, rowY);
    pause_ = makeTool("WorldPauseBtn", 0, 0, logRow_);
    pause_->addEventListener(Button::TRIGGERED, [this](Event&) { logView_->setPaused(!logView_->paused()); });
    export_ = makeTool("WorldExportBtn", toolStep, 0, logRow_);
    export_->addEventListener(Button::TRIGGERED, [this](Event&) { exportLog(); });
    info.align = Qt::AlignRight | Qt::AlignVCenter;
    info.color = kSecondary;
    info.bold = false;
    logStatus_ = new TextField(contentW - 2 * toolStep - 4 * s, rowH, QString(), info, logRow_);
    logStatus_->setWordWrap(false);
    logStatus_->setX(2 * toolStep + 4 * s);
    // Centres the tools by their bounds, whose top need not be at the tool's own origin. In a row
    // 50 high, a tool 30 high with its top at -2 moves down by 10 + 2 = 12, which puts its top at
    // 10.
    for (Button* tool : {reset_, pause_, export_}) {
        const QRectF b = tool->bounds();
        tool->setY(tool->y() + (rowH - b.height()) / 2 - b.top());
    }

    // This has to follow the building of both pages, because it reaches the tabs, the rows, the
    // log view and the status line. No tab callback can be set yet, so the opener hears nothing of
    // it.
    showRobot(nullptr);
    // The status line names the connected robot, so it has to change with the link even when no
    // message arrives.
    for (const QString& name : {EventNames::blueTConnected, EventNames::bleDisconnect})
        linkListeners_ << Globals::dispatcher.addEventListener(name, [this](Event&) {
            if (logRow_->isVisible()) refreshLogStatus();
        });
}

WorldPanel::~WorldPanel() {
    // The global dispatcher outlives the panel, and its listeners captured this; left registered,
    // they would run on a destroyed panel at the next link event.
    for (EventDispatcher::ListenerId id : std::as_const(linkListeners_)) Globals::dispatcher.removeEventListener(id);
}

// The resting face is a faint white pill and the selected one solid white, so refreshTabs() has to
// switch the label's colour along with the face to keep the text readable.
Button* WorldPanel::makeTab(const QString& text) {
    const qreal s = Globals::scale;
    const qreal tw = kTabW * s, th = kTabH * s;
    auto* up = new Quad(tw, th, QColor(255, 255, 255, 46));
    up->setCornerRadius(th / 2);
    auto* selected = new Quad(tw, th, Qt::white);
    selected->setCornerRadius(th / 2);
    auto* b = new Button(up, nullptr, selected);
    auto* label = new TextField(tw - 8 * s, th, text, TextFormat{QString(), 12 * s, Qt::white, true, Qt::AlignCenter});
    label->setWordWrap(false);
    label->setX(4 * s);
    b->setLabel(label);
    addChild(b);
    return b;
}

Button* WorldPanel::makeTool(const QString& symbol, qreal x, qreal y, Node* row) {
    Button* b = Globals::getButton("UI", symbol);
    b->setScaleXY(0.45 * Globals::scale);
    b->setXY(x, y);
    row->addChild(b);
    return b;
}

bool WorldPanel::hasWorld() const { return world_->robot() != nullptr; }

void WorldPanel::showRobot(VirtualRobot* robot) {
    // The view gets the robot before setTab() runs below, since setTab() asks hasWorld() whether
    // the world tab may be shown.
    world_->setRobot(robot);
    worldTab_->setVisible(robot != nullptr);
    // A real robot has only the log: its tab takes the first place.
    logTab_->setX(robot ? worldTab_->x() + kTabStep * Globals::scale : worldTab_->x());
    // A reading of 0 or more differs from -1, so the next tick() writes the distance even if the
    // new robot's equals the last one shown.
    shownDistance_ = -1;
    shownMode_.clear();
    setTab(robot ? Tab::World : Tab::Log);
}

void WorldPanel::setTab(Tab tab) {
    // Without a robot a request for the world tab ends on the log, so callers need not check
    // first.
    if (tab == Tab::World && !hasWorld()) tab = Tab::Log;
    const bool changed = tab != tab_;
    tab_ = tab;
    refreshTabs();
    if (tab_ == Tab::World) tick();
    else refreshLogStatus();
    // Called last, so the opener finds the new tab already in place when it asks. Swapping one
    // robot for another while the world is shown keeps the tab and makes no call.
    if (changed && tabChanged_) tabChanged_();
}

void WorldPanel::refreshTabs() {
    const bool world = tab_ == Tab::World;
    world_->setVisible(world);
    worldRow_->setVisible(world);
    logView_->setVisible(!world);
    logRow_->setVisible(!world);
    for (Button* b : {worldTab_, logTab_}) {
        // True for the tab that matches the page: with the log shown, the log tab gives false ==
        // false, which is true, and the world tab true == false.
        const bool on = (b == worldTab_) == world;
        b->setSelected(on);
        if (b->label()) b->label()->setColor(on ? kDeepBlue : QColor(Qt::white));
    }
    if (!world) logView_->update();
}

void WorldPanel::tick() {
    // Drags, the reset button and the opener's frames all come here without checking the tab or
    // the robot themselves.
    if (tab_ != Tab::World || !world_->robot()) return;
    world_->refresh();
    const int d = world_->shownDistanceCm();
    // Compared with the text's own last value and not with the outcome of refresh(): during a drag
    // the view may already have refreshed itself, and the reading still has to follow.
    if (d != shownDistance_) {
        shownDistance_ = d;
        distanceText_->setText(Translator::map("Distance ahead: {cm} cm", {{"cm", QString::number(d)}}));
    }
    const QString mode = world_->robot()->state().mode;
    if (mode != shownMode_) {
        shownMode_ = mode;
        modeText_->setText(modeCaption(mode));
    }
}

void WorldPanel::refreshLogStatus() {
    // pausedLook_ remembers which icon is on the button. Without this test a new image would be
    // made for each refresh, and so for each message shown.
    if (logView_->paused() != pausedLook_) {
        pausedLook_ = logView_->paused();
        // The symbol's own icon sits at (12, 13) on the face; the swapped one takes its place.
        Image* icon = Globals::getImage_noScale("UI", pausedLook_ ? "WorldIconPlay" : "WorldIconPause");
        icon->setXY(12, 13);
        pause_->setIcon(icon);
    }
    QString text = logView_->paused()
                       ? Translator::map("Paused")
                       : Translator::map("{count} messages", {{"count", QString::number(log_->lines().size())}});
    // Whose messages these are: the connected robot, by the name the child knows it by.
    const Controller* ble = Globals::bleControl;
    // A connected robot named Robo gives "Robo · 12 messages", or "Robo · Paused" while the view
    // is paused; with no valid device the line has no name.
    if (Globals::bleIsConnect && ble && ble->activeDevice().isValid())
        text = ModuleName::shown(ble->activeDevice()) + QStringLiteral(" · ") + text;
    if (logStatus_->text() != text) logStatus_->setText(text);
}

void WorldPanel::exportLog() {
    // The file is written before the check for the dialog, so the export takes place even when no
    // notice can be shown. An empty path means that saving failed.
    const QString path = log_->exportTo(Platform::documentsDir());
    if (!Notify::canShow()) return;
    if (path.isEmpty()) Notify::getInstance().showNotify(Translator::map("The message log could not be saved."), true);
    else Notify::getInstance().showNotify(Translator::map("The message log was saved as {path}", {{"path", path}}));
}

void WorldPanel::moveTo(QPointF p) {
    const qreal keep = 60 * Globals::scale;
    // Sideways, 60 design units of the panel stay on the screen. At a scale of 1, a panel 288 wide
    // on a screen 800 wide may go from x = -228 to 740. Its scaled size is used because the panel
    // may be shown smaller than it was built.
    setXY(std::clamp(p.x(), keep - w_ * scaleX(), Globals::ScreenWidth - keep),
          std::clamp(p.y(), 0.0, Globals::ScreenHeight - titleH_ * scaleY()));
}

void WorldPanel::onTitleTouch(Event& e) {
    const Touch* t = Touch::of(e);
    // Touches on the tabs, the close button and the pages also pass this listener; one that did
    // not land on the bar's own art must not drag the panel.
    if (!t || t->target != title_) return;
    if (t->phase == TouchPhase::Began) {
        // Keeping the offset stops the panel's corner from jumping to the finger. It mixes a
        // global point with a position in the parent, so the parent must sit unscaled at the
        // stage's origin.
        grabbed_ = t->global - pos();
        moved_ = false;
    } else if (t->phase == TouchPhase::Moved) {
        moveTo(t->global - grabbed_);
        moved_ = true;
    } else if (t->phase == TouchPhase::Ended && std::exchange(moved_, false) && dragged_) {
        // A plain tap on the bar does not get here, because moved_ is still false. The exchange
        // clears the flag even when no callback is set.
        dragged_();
    }
}
