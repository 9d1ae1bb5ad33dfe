#include "screens/world/WorldOverlay.h"

#include <memory>

#include "link/ble/Controller.h"
#include "link/ble/ModuleName.h"
#include "display/stage/Stage.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "base/EventNames.h"
#include "text/Translator.h"
#include "link/robots/AutoPilot.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"
#include "screens/world/WorldPanel.h"
#include "screens/world/WorldView.h"

namespace {
const QString kName = QStringLiteral("worldOverlay");
constexpr qreal kCornerGap = 4;  // design units between the corner button and the screen's edges

Button* makeCornerButton() {
    Button* b = Globals::getButton("UI", "WorldOpenBtn");
    // A small button, out of the way of the scenes' own corner controls.
    if (b) b->setScaleXY(0.5 * Globals::scale);
    return b;
}

struct Control {
    QRectF area;
    double weight;
};

// The screen rectangles of everything in `node` that takes touches of its own; the joystick,
// the control a remote is driven with, counts for more than a button.
void controlsIn(const Node* node, QList<Control>& out) {
    if (!node->isVisible()) return;
    // The joystick's knob takes the touch, but the whole base is where the finger goes.
    const bool joystick = node->name() == QLatin1String("joystickGroup");
    if (!joystick && !node->touchable()) return;
    if (joystick) {
        const Node* base = node->getChildByName(QStringLiteral("holder"));
        out << Control{node->mapRectToScene(base ? base->bounds() : node->childrenBoundingRect()), 4.0};
        return;
    }
    if (node->hasEventListener(Touch::EVENT)) {
        out << Control{node->parentItem() ? node->parentItem()->mapRectToScene(node->bounds()) : node->bounds(), 1.0};
        return;
    }
    for (const Node* child : node->children()) controlsIn(child, out);
}
}  // namespace

WorldOverlay::WorldOverlay(Node* parent) : Node(parent) {
    setName(kName);
    watchLink();
    auto& bus = Globals::dispatcher;
    listeners_ << bus.addEventListener(EventNames::startApp, [this](Event&) { build(); })
               << bus.addEventListener(EventNames::blueTConnected, [this](Event&) { linkChanged(true); })
               << bus.addEventListener(EventNames::bleDisconnect, [this](Event&) { linkChanged(false); });
    connect(&log_, &MessageLog::lineAdded, this, [this] { updateTicking(true); });
}

WorldOverlay* WorldOverlay::of(const Stage* stage) {
    return stage ? qobject_cast<WorldOverlay*>(stage->appLayer()->getChildByName(kName)) : nullptr;
}

WorldOverlay::~WorldOverlay() {
    for (auto id : std::as_const(listeners_)) Globals::dispatcher.removeEventListener(id);
    if (frameId_) FrameClock::shared().cancel(frameId_);
}

void WorldOverlay::watchLink() {
    if (link_ == Globals::bleControl) return;
    if (link_) {
        link_->disconnect(&log_);
        if (link_->central()) link_->central()->disconnect(this);
    }
    link_ = Globals::bleControl;
    if (!link_) return;
    log_.watch(link_);
    // Bluetooth switched off ends the link without a disconnection report. Heard from the radio
    // itself: the bus's "centralState" belongs to the connection overlay.
    if (link_->central())
        connect(link_->central(), &BleCentral::centralStateChanged, this, [this](const QString& state) {
            if (state == QLatin1String("off")) linkChanged(false);
        });
}

qreal WorldOverlay::cornerButtonReach() {
    std::unique_ptr<Button> b(makeCornerButton());
    return b ? kCornerGap * Globals::scale + b->bounds().width() : 0;
}

void WorldOverlay::build() {
    if (open_) return;
    const qreal s = Globals::scale;
    open_ = makeCornerButton();
    const QRectF b = open_->bounds();
    open_->setXY(Globals::ScreenWidth - Globals::safeRight - kCornerGap * s - b.width(),
                 Globals::ScreenHeight - kCornerGap * s - b.height());
    open_->addEventListener(Button::TRIGGERED, [this](Event&) { isOpen() ? close() : open(); });
    open_->setVisible(Globals::bleIsConnect);
    addChild(open_);
}

VirtualRobot* WorldOverlay::connectedRobot() const {
    auto* robots = link_ ? qobject_cast<VirtualCentral*>(link_->central()) : nullptr;
    return robots ? robots->robotFor(link_->activeDevice()) : nullptr;
}

void WorldOverlay::linkChanged(bool up) {
    watchLink();
    if (up) {
        const QString name = link_ ? ModuleName::shown(link_->activeDevice()) : QString();
        log_.add(MessageLog::Kind::Note, Translator::map("Connected to {name}", {{"name", name}}));
    } else if (open_ && open_->isVisible()) {
        log_.add(MessageLog::Kind::Note, Translator::map("Disconnected"));
    }
    if (!open_) return;
    open_->setVisible(up);
    if (!up) close();
}

bool WorldOverlay::isOpen() const { return panel_ && panel_->isVisible(); }

void WorldOverlay::open() {
    if (!open_ || isOpen()) return;
    if (!panel_) {
        panel_ = new WorldPanel(&log_);
        panel_->moveTo(firstSpot(QSizeF(panel_->panelWidth(), panel_->panelHeight())));
        panel_->onClose([this] { close(); });
        panel_->onTabChange([this] { updateTicking(); });
        addChildAt(panel_, 0);
    }
    panel_->showRobot(connectedRobot());
    panel_->setVisible(true);
    updateTicking();
}

void WorldOverlay::close() {
    if (panel_) {
        panel_->setVisible(false);
        panel_->showRobot(nullptr);
    }
    updateTicking();
}

bool WorldOverlay::robotMayChange() const {
    const VirtualRobot* robot = panel_->worldView()->robot();
    if (!robot) return false;
    const RobotState& s = robot->state();
    return s.moving() || AutoPilot::drives(s.mode) || FrameClock::shared().nextDue() >= 0;
}

void WorldOverlay::updateTicking(bool heard) {
    const bool want =
        isOpen() && panel_->tab() == WorldPanel::Tab::World && panel_->hasWorld() && (heard || robotMayChange());
    if (want && !frameId_) {
        frameId_ = FrameClock::shared().onFrame(
            [this] {
                panel_->tick();
                updateTicking();
            },
            this);
    } else if (!want && frameId_) {
        FrameClock::shared().cancel(frameId_);
        frameId_ = 0;
    }
}

QPointF WorldOverlay::firstSpot(QSizeF size) const {
    const qreal s = Globals::scale;
    const qreal W = Globals::ScreenWidth, H = Globals::ScreenHeight;
    // In the middle below the title, else at a side; where it covers the least of the scene's controls.
    const QPointF spots[] = {{(W - size.width()) / 2, 62 * s},
                             {W - Globals::safeRight - size.width() - 8 * s, 56 * s},
                             {Globals::safeLeft + 8 * s, 56 * s},
                             {(W - size.width()) / 2, H - size.height() - 8 * s}};
    QList<Control> controls;
    Stage* stage = Stage::current();
    if (stage)
        for (const Node* n : stage->appLayer()->children())
            if (n != this) controlsIn(n, controls);
    QPointF best = spots[0];
    double least = -1;
    for (const QPointF& spot : spots) {
        const QRectF area(spot, size);
        double covered = 0;
        for (const Control& c : std::as_const(controls)) {
            const QRectF both = area.intersected(c.area);
            covered += both.width() * both.height() * c.weight;
        }
        if (least < 0 || covered < least - 1e-6) {
            least = covered;
            best = spot;
        }
    }
    return best;
}
