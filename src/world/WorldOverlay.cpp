/*
 * Offers a button that opens and closes a panel while a link is up, and logs messages whether or
 * not the panel exists. Events from the global bus drive it: the start event builds the button,
 * and link events show or hide it. The panel is made on the first opening and afterwards only
 * hidden. Opening, closing and changing tabs lead to updateTicking, which decides whether the
 * panel needs a call on each frame.
 */
#include "world/WorldOverlay.h"

#include "ble/Controller.h"
#include "platform/ui/Button.h"
#include "shell/Globals.h"
#include "shell/Root.h"
#include "shell/Translator.h"
#include "sim/VirtualCentral.h"
#include "sim/VirtualRobot.h"
#include "world/WorldPanel.h"

WorldOverlay::WorldOverlay(Controller* link, Node* parent) : Node(parent), link_(link) {
    setName(QStringLiteral("worldOverlay"));
    log_.watch(link_);
    auto& bus = Globals::dispatcher;
    listeners_ << bus.addEventListener(Root::START_APP, [this](Event&) { build(); })
               << bus.addEventListener(Root::BLUET_CONNECTED, [this](Event&) { linkChanged(true); })
               << bus.addEventListener(Root::BLE_DISCONNECT, [this](Event&) { linkChanged(false); });
    // Bluetooth switched off ends the link without a disconnection report. Heard from the radio
    // itself: the bus's "centralState" belongs to the connection overlay.
    if (link_ && link_->central())
        connect(link_->central(), &BleCentral::centralStateChanged, this, [this](const QString& state) {
            if (state == QLatin1String("off")) linkChanged(false);
        });
}

WorldOverlay::~WorldOverlay() {
    // The bus is global and its listeners capture this, so they are removed by hand.
    for (auto id : std::as_const(listeners_)) Globals::dispatcher.removeEventListener(id);
    if (frameId_) FrameClock::shared().cancel(frameId_);
}

void WorldOverlay::build() {
    // A repeated start event keeps the button already built.
    if (open_) return;
    const qreal s = Globals::scale;
    open_ = Globals::getButton("UI", "WorldOpenBtn");
    // A small button, out of the way of the scenes' own corner controls.
    open_->setScaleXY(0.5 * s);
    const QRectF b = open_->bounds();
    open_->setXY(Globals::ScreenWidth - Globals::safeRight - 4 * s - b.width(), Globals::ScreenHeight - 4 * s - b.height());
    open_->addEventListener(Button::TRIGGERED, [this](Event&) { isOpen() ? close() : open(); });
    // A link that came up before the button existed found open_ null in linkChanged, so its state
    // is read from the global flag here.
    open_->setVisible(Globals::bleIsConnect);
    addChild(open_);
}

// Null without a link or when the central is not a VirtualCentral; open() then shows the panel
// with no robot.
VirtualRobot* WorldOverlay::connectedRobot() const {
    auto* robots = link_ ? qobject_cast<VirtualCentral*>(link_->central()) : nullptr;
    return robots ? robots->robotFor(link_->activeDevice()) : nullptr;
}

void WorldOverlay::linkChanged(bool up) {
    if (up) {
        const QString name = link_ ? link_->activeDevice().name : QString();
        log_.add(MessageLog::Kind::Note, Translator::map("Connected to {name}", {{"name", name}}));
    } else if (open_ && open_->isVisible()) {
        // The button's visibility records that a link was up. If the radio goes off and a
        // disconnection is reported as well, the second call finds the button hidden and logs
        // nothing.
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
        const qreal s = Globals::scale;
        // In the middle, clear of the title and of the controls along the bottom.
        panel_->moveTo(QPointF((Globals::ScreenWidth - panel_->panelWidth()) / 2, 62 * s));
        panel_->onClose([this] { close(); });
        panel_->onTabChange([this] { updateTicking(); });
        addChildAt(panel_, 0);
    }
    // Asked for on each opening, because the kept panel may have been made under an earlier link
    // and close() takes its robot away.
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

// Can be called at any time: it registers or cancels only when the need has changed, and a
// frameId_ of 0 means that nothing is registered. Testing isOpen() first keeps a null panel_ from
// being read.
void WorldOverlay::updateTicking() {
    const bool want = isOpen() && panel_->tab() == WorldPanel::Tab::World && panel_->hasWorld();
    if (want && !frameId_) {
        frameId_ = FrameClock::shared().onFrame([this] { panel_->tick(); }, this);
    } else if (!want && frameId_) {
        FrameClock::shared().cancel(frameId_);
        frameId_ = 0;
    }
}
