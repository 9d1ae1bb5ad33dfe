#include "screens/world/WorldOverlay.h"

#include <QLineF>
#include <memory>
#include <optional>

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

using Control = WorldOverlay::Control;

// What a control takes of the screen: its art, and the reach around it where it has one.
QRectF screenArea(const Node* node) {
    QRectF area = node->mapRectToScene(node->touchBox());
    if (node->minTouchSize() > 0) area |= node->mapRectToScene(node->touchReach());
    return area;
}

// The screen rectangles of everything in `node` that takes touches of its own; the joystick,
// the control a remote is driven with, counts for more than a button. Surfaces that fill much
// of the screen (a canvas, a scene taking swipes anywhere) are not in the way of anything.
void controlsIn(const Node* node, QList<Control>& out) {
    if (!node->isVisible()) return;
    // The joystick's knob takes the touch, but the whole base is where the finger goes.
    const bool joystick = node->name() == QLatin1String("joystickGroup");
    if (node->property(Node::KEEP_CLEAR).toBool()) {
        out << Control{node->parentItem() ? node->parentItem()->mapRectToScene(node->bounds()) : node->bounds(), 1.0};
        return;
    }
    if (!joystick && !node->touchable()) return;
    if (joystick) {
        const Node* base = node->getChildByName(QStringLiteral("holder"));
        out << Control{node->mapRectToScene(base ? base->bounds() : node->childrenBoundingRect()), 4.0};
        return;
    }
    if (node->hasEventListener(Touch::EVENT)) {
        const QRectF area = screenArea(node);
        const bool surface = area.width() > Globals::ScreenWidth / 3 && area.height() > Globals::ScreenHeight / 3;
        if (!surface) {
            out << Control{area, 1.0};
            return;
        }
    }
    for (const Node* child : node->children()) controlsIn(child, out);
}

bool clearOf(const QRectF& area, const QList<Control>& controls, qreal gap) {
    const QRectF wide = area.adjusted(-gap, -gap, gap, gap);
    for (const Control& c : controls)
        if (wide.intersects(c.area)) return false;
    return true;
}
}  // namespace

WorldOverlay::WorldOverlay(Node* parent) : Node(parent) {
    setName(kName);
    watchLink();
    auto& bus = Globals::dispatcher;
    listeners_ << bus.addEventListener(EventNames::startApp, [this](Event&) { build(); })
               << bus.addEventListener(EventNames::blueTConnected, [this](Event&) { linkChanged(true); })
               << bus.addEventListener(EventNames::bleDisconnect, [this](Event&) { linkChanged(false); })
               << bus.addEventListener(EventNames::sceneShown, [this](Event&) { placeCornerButton(); });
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

namespace {
// Far enough from the screen's edges that the button's whole touch reach lies on the screen.
qreal cornerGap(const QRectF& art) {
    return std::max(kCornerGap * Globals::scale, (Node::kFingerSize - std::min(art.width(), art.height())) / 2);
}
}  // namespace

qreal WorldOverlay::cornerButtonReach() {
    std::unique_ptr<Button> b(makeCornerButton());
    return b ? cornerGap(b->bounds()) + b->bounds().width() : 0;
}

void WorldOverlay::build() {
    if (open_) return;
    open_ = makeCornerButton();
    open_->addEventListener(Button::TRIGGERED, [this](Event&) { isOpen() ? close() : open(); });
    open_->setVisible(Globals::bleIsConnect);
    addChild(open_);
    placeCornerButton();
}

QList<WorldOverlay::Control> WorldOverlay::sceneControls() const {
    QList<Control> controls;
    if (Stage* stage = Stage::current())
        for (const Node* n : stage->appLayer()->children())
            if (n != this) controlsIn(n, controls);
    return controls;
}

QList<QRectF> WorldOverlay::areasOf(const QList<Control>& controls) {
    QList<QRectF> areas;
    for (const Control& c : controls) areas << c.area;
    return areas;
}

void WorldOverlay::placeCornerButton() {
    if (!open_) return;
    const QRectF b = open_->bounds().translated(-open_->pos());
    const qreal gap = cornerGap(b);
    const qreal left = Globals::safeLeft + gap, right = Globals::ScreenWidth - Globals::safeRight - gap - b.width();
    const qreal top = gap, bottom = Globals::ScreenHeight - gap - b.height();
    // The bottom right corner unless the scene has a control there (a caption reaching into it,
    // say): then the first other corner that is free.
    const QPointF corners[] = {{right, bottom}, {right, top}, {left, bottom}, {left, top}};
    const QList<Control> controls = sceneControls();
    const qreal reach = std::max(0.0, (Node::kFingerSize - std::min(b.width(), b.height())) / 2);
    for (const QPointF& corner : corners) {
        const QRectF area = QRectF(corner, b.size()).adjusted(-reach, -reach, reach, reach);
        if (clearOf(area, controls, 0)) {
            open_->setXY(corner.x() - b.left(), corner.y() - b.top());
            return;
        }
    }
    open_->setXY(corners[0].x() - b.left(), corners[0].y() - b.top());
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
    if (up) placeCornerButton();
    else close();
}

bool WorldOverlay::isOpen() const { return panel_ && panel_->isVisible(); }

void WorldOverlay::open() {
    if (!open_ || isOpen()) return;
    placeCornerButton();
    // Each opening finds room on the scene below, with the panel lowered where it must be,
    // unless the user put it somewhere on this screen before.
    const QList<Control> scene = sceneControls();
    auto [share, scale, spot] = freeSpot(scene);
    if (kept_ && kept_->share == share && kept_->scale == scale && kept_->controls == areasOf(scene))
        spot = kept_->topLeft;
    if (panel_ && panel_->contentShare() != share) {
        panel_->removeFromParent(true);
        panel_ = nullptr;
    }
    if (!panel_) {
        panel_ = new WorldPanel(&log_, nullptr, share);
        panel_->onClose([this] { close(); });
        panel_->onTabChange([this] { updateTicking(); });
        panel_->onDragged([this] {
            kept_ = Kept{areasOf(sceneControls()), panel_->contentShare(), panel_->scaleX(), panel_->pos()};
        });
        addChildAt(panel_, 0);
    }
    panel_->setScaleXY(scale);
    panel_->moveTo(spot);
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

WorldOverlay::Spot WorldOverlay::freeSpot(const QList<Control>& scene) const {
    const qreal s = Globals::scale;
    const qreal W = Globals::ScreenWidth, H = Globals::ScreenHeight;
    QList<Control> controls = scene;
    if (open_) controls << Control{screenArea(open_), 1.0};
    const qreal gap = 4 * s, step = 4;
    // Narrower first; where the screen's density allows, the whole panel smaller after that.
    QList<std::pair<qreal, qreal>> sizes;
    for (qreal share = 1; share > 0.45; share -= 0.05) sizes << std::pair{share, 1.0};
    for (qreal scale = 0.95; scale >= WorldPanel::leastScale() - 1e-9; scale -= 0.05) sizes << std::pair{0.5, scale};
    for (const auto& [share, scale] : sizes) {
        const QSizeF size = WorldPanel::sizeFor(share) * scale;
        // Free places nearest the middle below the title, where the eye looks first.
        const QPointF want((W - size.width()) / 2, 62 * s);
        std::optional<QPointF> best;
        qreal bestDistance = 0;
        for (qreal y = gap; y + size.height() <= H - gap; y += step)
            for (qreal x = Globals::safeLeft + gap; x + size.width() <= W - Globals::safeRight - gap; x += step) {
                const QPointF at(x, y);
                const qreal d = QLineF(at, want).length();
                if (best && d >= bestDistance) continue;
                if (!clearOf(QRectF(at, size), controls, gap)) continue;
                best = at;
                bestDistance = d;
            }
        if (best) return {share, scale, *best};
    }
    // No room anywhere: the usual panel where it covers least.
    return {1.0, 1.0, firstSpot(WorldPanel::sizeFor(1), scene)};
}

QPointF WorldOverlay::firstSpot(QSizeF size, const QList<Control>& controls) const {
    const qreal s = Globals::scale;
    const qreal W = Globals::ScreenWidth, H = Globals::ScreenHeight;
    // In the middle below the title, else at a side; where it covers the least of the scene's controls.
    const QPointF spots[] = {{(W - size.width()) / 2, 62 * s},
                             {W - Globals::safeRight - size.width() - 8 * s, 56 * s},
                             {Globals::safeLeft + 8 * s, 56 * s},
                             {(W - size.width()) / 2, H - size.height() - 8 * s}};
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
