/*
 * Runs the robot connection overlay as three modes over one set of controls. Buttons and
 * controller events end in setMode(), which sets the title, the visibility and the animation and
 * then calls layout(). The link controller does the scanning and connecting; its results come back
 * over the global dispatcher as state changes and device records. The device rows and strengths_
 * are parallel and must be cleared and filled together. Nothing but the stage listener exists
 * before build(), and removeHandle() must run before the overlay goes, since the dispatcher's
 * listeners hold a pointer to it.
 */
#include "screens/connection/BleConnecting.h"

#include "display/focus/FocusOrder.h"
#include "display/focus/FocusScope.h"

#include "link/ble/Controller.h"
#include "link/ble/ModuleName.h"
#include "link/ble/RobotMemory.h"
#include "display/PillButton.h"
#include "display/stage/Quad.h"
#include "display/stage/Image.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "display/Globals.h"
#include "display/SidePanel.h"
#include "display/Notify.h"
#include "base/EventNames.h"
#include "text/Translator.h"

namespace {
constexpr qreal kMargin = 8;  // design units between the screen's edge and a top button
constexpr qreal kTitleWidth = 400, kTitleHeight = 70;
constexpr qreal kTopButtonsHeight = 60;  // the row of buttons along the top, with its margin
constexpr qreal kOfferGap = 12;           // between the title and the offer, and its two buttons
const QColor kNavy("#22335c");
const QColor kBarOff(34, 51, 92, 50);
}  // namespace

BleConnecting::BleConnecting() {
    // built_ keeps a second arrival on the stage from building everything twice, and removed_
    // keeps an overlay that was already shut down from building at all.
    addEventListener(ADDED_TO_STAGE, [this](Event&) {
        if (!built_ && !removed_) build();
    });
}

QString BleConnecting::automaticTitle() {
    return Translator::map("The device will be automatically connected within 10 cm of the phone.");
}

QString BleConnecting::offTitle() { return Translator::map("Bluetooth is not turned on."); }

QString BleConnecting::helpText() {
    return Translator::map("1. Open gps and allow location permission requests. \n 2. If the automatic connection fails to connect, open the Bluetooth list in the upper left corner and try to connect manually. \n 3. If you cannot connect automatically and there is no Bluetooth in the Bluetooth list, close the app process and reopen the app and try again.");
}

QString BleConnecting::connectedTitle(const QString& robot) {
    return Translator::map("Connected to {name}", {{"name", robot}});
}

QString BleConnecting::reconnectText(const QString& robot) {
    return Translator::map("Reconnect to {name}", {{"name", robot}});
}

QString BleConnecting::lookingTitle(const QString& robot) {
    return Translator::map("Looking for {name}...", {{"name", robot}});
}

QString BleConnecting::lastUsedText() { return Translator::map("Last used"); }

// The first limit reached decides: -70 misses -55 and -65 but reaches -75, so it gives 2; -90
// reaches none and gives 0.
int BleConnecting::barsFor(int rssi) {
    if (rssi >= 0) return 0;  // no measurement
    if (rssi >= -55) return 4;
    if (rssi >= -65) return 3;
    if (rssi >= -75) return 2;
    if (rssi >= -85) return 1;
    return 0;
}

// The order matters: setMode() uses the top controls and the panel without null checks, so both
// must be built before it. The offer comes earlier too, so that the first layout places its
// buttons. The listeners are attached before the scan starts, so its first reports are heard.
void BleConnecting::build() {
    built_ = true;
    Image* bg = Globals::getImage_noScale("UI", "Background");
    const QSizeF size = bg->boundingRect().size();
    if (!size.isEmpty()) {
        // The larger ratio makes the picture cover the screen, and the overhang is shared between
        // both sides. A 1000 x 800 picture on a 2000 x 1000 screen gets k = 2, becomes 1600 high
        // and starts at y = -300.
        const qreal k = std::max(Globals::ScreenWidth / size.width(), Globals::ScreenHeight / size.height());
        bg->setScaleXY(k);
        bg->setXY((Globals::ScreenWidth - size.width() * k) / 2, (Globals::ScreenHeight - size.height() * k) / 2);
    }
    addChild(bg);  // it takes every touch that the controls do not, so nothing below is reached
    buildTop();
    buildPanel();
    lastUsed_ = RobotMemory::lastModule(Globals::currentDevive);
    // With a link already up there is nothing to offer, so offer_ stays invalid and buildOffer()
    // makes no buttons. The last used module is read either way, for its mark in the list.
    if (!Globals::bleIsConnect) offer_ = RobotMemory::reconnectOffer(Globals::currentDevive);
    buildOffer();
    buildFocus();

    auto& bus = Globals::dispatcher;
    listListener_ = bus.addEventListener(BLE_LIST_CHANGE, [this](Event& e) { updateList(e.data); });
    stateListener_ = bus.addEventListener(CENTRALSRATE, [this](Event& e) { onCentralState(e.data.toString()); });

    Controller* ble = Globals::bleControl;
    if (ble && !ble->isSetup) ble->setup();
    const bool off = ble && ble->getPhoneBleState() == QLatin1String("off");
    setMode(off ? Mode::BluetoothOff : Mode::Automatic);
    devices_->clear();
    strengths_.clear();
    if (ble) ble->refreshScan();  // with Bluetooth off the controller asks the user to turn it on
}

void BleConnecting::buildTop() {
    const qreal s = Globals::scale;
    const qreal w = Globals::ScreenWidth;

    list_ = Globals::getButton("UI", "ListButton");
    list_->setXY(Globals::safeLeft + kMargin * s, kMargin * s);
    addChild(list_);
    list_->addEventListener(Button::TRIGGERED, [this](Event&) { showList(); });

    help_ = Globals::getButton("UI", "HelpButton");
    // Only y is fixed here; x depends on whether the list button is visible, so layout() sets it.
    help_->setY(kMargin * s);
    addChild(help_);
    help_->addEventListener(Button::TRIGGERED,
                            [](Event&) { Notify::getInstance().showNotify(helpText()); });

    close_ = Globals::getButton("UI", "CloseButton");
    close_->setXY(w - Globals::safeRight - kMargin * s - close_->width(), kMargin * s);
    addChild(close_);
    close_->addEventListener(Button::TRIGGERED, [this](Event&) { close(); });

    animation_ = Globals::getClip("UI", "ScanAnimation");
    animation_->setTouchable(false);
    addChild(animation_);

    TextFormat f;
    f.size = 24 * s;
    f.bold = true;
    f.color = QColor("#22335c");
    title_ = new TextField(kTitleWidth * s, kTitleHeight * s, automaticTitle(), f, this);
    title_->setTouchable(false);
}

// The animation and the title stand together in the middle of the free space: the whole screen,
// or what the device panel leaves. With the list button gone the help button takes its place.
void BleConnecting::layout() {
    const qreal s = Globals::scale;
    // In List mode the free space starts at the panel's right edge: at scale 1 with no safe
    // margin, an 800 wide screen has its centre at (250 + 800) / 2 = 525 instead of 400.
    const qreal left = mode_ == Mode::List ? kPanelWidth * s + Globals::safeLeft : 0;
    const qreal centre = (left + Globals::ScreenWidth) / 2;
    const qreal gap = 12 * s;
    // Beside the panel the title box narrows to the free space; its font shrinks to fit.
    title_->setSize(std::min(kTitleWidth * s, Globals::ScreenWidth - left - 2 * gap), kTitleHeight * s);
    const qreal group = animation_->height() + gap + title_->height();
    // The group sits 10 design units above the exact middle, but never starts within the button
    // row, even on a low screen.
    const qreal top = std::max(kTopButtonsHeight * s, (Globals::ScreenHeight - group) / 2 - 10 * s);
    animation_->setXY(centre - animation_->width() / 2, top);
    title_->setXY(centre - title_->width() / 2, top + animation_->height() + gap);
    help_->setX(list_->isVisible() ? list_->x() + list_->width() + kMargin * s : list_->x());
    // The two offer buttons are created and dropped together, so this test covers forget_ as well.
    if (!reconnect_) return;
    // The offer stands under the title: the robot's own button, then the one that forgets it.
    const qreal rowY = title_->y() + title_->height() + kOfferGap * s;
    // While the overlay waits for the robot the reconnect button is hidden; its width and gap then
    // count as 0, which centres the forget button alone.
    const qreal row = (reconnect_->isVisible() ? reconnect_->width() + kOfferGap * s : 0) + forget_->width();
    qreal x = centre - row / 2;
    if (reconnect_->isVisible()) {
        reconnect_->setXY(x, rowY);
        x += reconnect_->width() + kOfferGap * s;
    }
    forget_->setXY(x, rowY);
}

void BleConnecting::buildOffer() {
    if (!offer_.isValid()) return;
    // Both buttons fit side by side on the narrowest screen, in every language: the labels shrink.
    const qreal room = std::min<qreal>(560, Globals::ScreenWidth / Globals::scale - 2 * kMargin - 40);
    // On a screen 360 units wide, room is 360 - 16 - 40 = 304. The forget button takes 116 of it,
    // the gap 12 and the reconnect button the remaining 176.
    const qreal forgetWidth = std::round(room * 0.38);
    reconnect_ = new PillButton(PillButton::Colour::Green, room - forgetWidth - kOfferGap, PillButton::kMinHeight,
                                reconnectText(ModuleName::shown(offer_)), {}, this);
    forget_ = new PillButton(PillButton::Colour::Grey, forgetWidth, PillButton::kMinHeight,
                             Translator::map("Forget this robot"), {}, this);
    reconnect_->addEventListener(Button::TRIGGERED, [this](Event&) { onReconnect(); });
    forget_->addEventListener(Button::TRIGGERED, [this](Event&) { onForget(); });
}

void BleConnecting::refreshTitle() {
    const Controller* ble = Globals::bleControl;
    // The order is a priority: Bluetooth being off outranks a pending reconnect, and that outranks
    // an existing link. The automatic title is what remains.
    if (mode_ == Mode::BluetoothOff) title_->setText(offTitle());
    else if (reconnecting_) title_->setText(lookingTitle(ModuleName::shown(offer_)));
    else if (Globals::bleIsConnect && ble && ble->activeDevice().isValid())
        title_->setText(connectedTitle(ModuleName::shown(ble->activeDevice())));
    else title_->setText(automaticTitle());
}

void BleConnecting::onReconnect() {
    Controller* ble = Globals::bleControl;
    if (!ble || !offer_.isValid()) return;
    // Set before setMode(), which reads it to choose the title and to hide the reconnect button.
    // Automatic is the one mode that does not clear it.
    reconnecting_ = true;
    setMode(Mode::Automatic);
    ble->reconnectTo(offer_);
}

void BleConnecting::onForget() {
    RobotMemory::forget(Globals::currentDevive);
    lastUsed_ = BleDevice();
    offer_ = BleDevice();
    // Remembered before the flag is cleared, because the scan is restarted only if the overlay was
    // waiting for the forgotten robot.
    const bool wasWaiting = reconnecting_;
    reconnecting_ = false;
    for (PillButton* b : {reconnect_, forget_}) b->removeFromParent(true);
    // Nulled before setMode() runs, since setMode() and layout() use these pointers whenever they
    // are set.
    reconnect_ = forget_ = nullptr;
    // The mode stays the same; the call renews the title and closes the space the buttons took.
    setMode(mode_);
    // Waiting for that robot is over: the automatic rule takes over again.
    if (wasWaiting && Globals::bleControl) Globals::bleControl->refreshScan();
}

// Builds a node without a parent for updateList() to hand to the row. The mark for the last used
// module comes first, if it applies, and the bars start to its right at x = 84, or at 0 without
// it.
Node* BleConnecting::makeAccessory(const BleDevice& device, int rssi) const {
    auto* box = new Node;
    qreal x = 0;
    constexpr qreal kBarW = 5, kBarGap = 3, kBarMax = 20;
    if (lastUsed_.isValid() && device == lastUsed_) {
        TextFormat f;
        f.size = 12;
        f.bold = true;
        f.color = Qt::white;
        auto* label = new TextField(72, 20, lastUsedText(), f);
        label->setWordWrap(false);
        auto* pill = new Quad(76, 20, QColor("#38c98a"), box);
        pill->setCornerRadius(10);
        pill->setY((kBarMax - 20) / 2);
        label->setXY(2, pill->y());
        box->addChild(label);
        x = 76 + 8;
    }
    const int lit = barsFor(rssi);
    for (int i = 0; i < 4; ++i) {
        // The bars are 8, 12, 16 and 20 high and share a bottom edge at 20, so their tops lie at
        // 12, 8, 4 and 0. Unlit bars are drawn too, in the fainter colour, so the width does not
        // depend on the signal.
        const qreal h = 8 + i * 4;
        auto* bar = new Quad(kBarW, h, i < lit ? kNavy : kBarOff, box);
        bar->setCornerRadius(1.5);
        bar->setXY(x + i * (kBarW + kBarGap), kBarMax - h);
    }
    return box;
}

void BleConnecting::buildPanel() {
    const qreal s = Globals::scale;
    auto* panel = new SidePanel(kPanelWidth, Globals::ScreenHeight, this);
    panel_ = panel;
    const qreal bar = panel->barHeight();

    refresh_ = Globals::getButton("UI", "RefreshButton");
    refresh_->setXY(Globals::safeLeft + 6 * s, (bar - refresh_->height()) / 2);
    panel_->addChild(refresh_);
    refresh_->addEventListener(Button::TRIGGERED, [this](Event&) { refreshList(); });

    closeList_ = Globals::getButton("UI", "CloseListButton");
    closeList_->setXY(panel->panelWidth() - 6 * s - closeList_->width(), (bar - closeList_->height()) / 2);
    panel_->addChild(closeList_);
    closeList_->addEventListener(Button::TRIGGERED, [this](Event&) { closeList(); });

    panel->title()->setText(Translator::map("Bluetooth devices"));
    // The title gets the space between the two buttons, so both must be placed before this.
    panel->setTitleSpan(refresh_->x() + refresh_->width() + 4 * s, closeList_->x() - 4 * s);

    devices_ = panel->list();
    devices_->addEventListener(List::CHANGE, [this](Event&) { onSelect(); });
    panel_->setVisible(false);  // hidden only now: sizes are not measured in a hidden node
}

// The one place that changes mode_. The reconnect flag is settled before the title and the buttons
// that depend on it, and layout() comes last because it reads what is visible.
void BleConnecting::setMode(Mode mode) {
    mode_ = mode;
    const bool off = mode == Mode::BluetoothOff;
    if (mode != Mode::Automatic) reconnecting_ = false;
    refreshTitle();
    list_->setVisible(!off);
    if (reconnect_) {
        // During a reconnect only the forget button stays, and pressing it also ends the wait.
        reconnect_->setVisible(mode == Mode::Automatic && !reconnecting_);
        forget_->setVisible(mode == Mode::Automatic);
    }
    panel_->setVisible(mode == Mode::List);
    if (mode == Mode::Automatic) {
        animation_->play();
    } else {
        animation_->gotoAndStop(0);
    }
    layout();
}

void BleConnecting::onCentralState(const QString& state) {
    Controller* ble = Globals::bleControl;
    if (!ble) return;
    // Only the exact state "on" counts as usable; every other value puts the overlay in the
    // BluetoothOff mode.
    if (state == QLatin1String("on")) {
        // Cleared by hand, because setMode() keeps the flag when going to Automatic and the title
        // would still name the robot.
        reconnecting_ = false;
        setMode(Mode::Automatic);
        ble->refreshScan();
    } else {
        setMode(Mode::BluetoothOff);
        ble->stopRefreshScan();
        ble->bleList.clear();
    }
}

void BleConnecting::updateList(const QVariant& record) {
    const QVariantMap r = record.toMap();
    const QVariant peripheral = r.value(QStringLiteral("peripheral"));
    BleDevice device = peripheral.value<BleDevice>();
    // A record without a valid device in `peripheral` still gets a row, named from its `uuid` and
    // `text`.
    if (!device.isValid()) device = {r.value(QStringLiteral("uuid")).toString(), r.value(QStringLiteral("text")).toString()};
    const int rssi = r.value(QStringLiteral("rssi"), 0).toInt();
    // Strongest first; a module without a measurement goes last. Rows come in, they never move.
    const int key = rssi < 0 ? rssi : -1000;
    // Passing equal keys keeps the order of arrival among them: with -50, -70 and -1000 in the
    // list, a new -70 goes in at index 2. The same index then serves strengths_, the row and its
    // accessory.
    int at = 0;
    while (at < strengths_.size() && strengths_[at] >= key) ++at;
    strengths_.insert(at, key);
    devices_->insertItem(at, ModuleName::shown(device), peripheral);
    devices_->setItemAccessory(at, makeAccessory(device, rssi));
}

void BleConnecting::showList() {
    Controller* ble = Globals::bleControl;
    devices_->clear();
    strengths_.clear();
    setMode(Mode::List);
    if (!ble) return;
    // Choosing by hand replaces the wait for the offered robot, whose flag setMode() has just
    // cleared.
    ble->cancelReconnect();
    ble->bleList.clear();
    // The running scan goes on and now reports what it sees to the list.
    ble->autoConnect = false;
}

void BleConnecting::refreshList() {
    Controller* ble = Globals::bleControl;
    devices_->clear();
    strengths_.clear();
    if (!ble) return;
    ble->cancelReconnect();
    ble->bleList.clear();
    ble->autoConnect = false;
    // Unlike showList(), which relies on the scan already running, this asks for a new one.
    ble->scanForPeripherals();
}

void BleConnecting::closeList() {
    // Entering the list cleared the reconnect flag, so both offer buttons come back here if there
    // is still an offer.
    setMode(Mode::Automatic);
    if (Globals::bleControl) Globals::bleControl->refreshScan();
}

void BleConnecting::onSelect() {
    Controller* ble = Globals::bleControl;
    // A change that leaves no row selected must not reach the controller, as there would be no
    // device to connect.
    if (devices_->selectedIndex() < 0 || !ble) return;
    ble->stopRefreshScan();
    ble->connect_peripheral(devices_->selectedData().value<BleDevice>());
}

// The overlay does not remove itself: it stops the scan and announces the wish, and the receiver
// of the event takes it down.
void BleConnecting::close() {
    if (Globals::bleControl) Globals::bleControl->stopRefreshScan();
    Globals::dispatcher.dispatchEventWith(EventNames::hideConnecting);
}

void BleConnecting::removeHandle() {
    // Set before the early return below, so an overlay removed before it was built cannot build
    // itself later.
    removed_ = true;
    if (Globals::bleControl) Globals::bleControl->stopRefreshScan();
    // Before build() the control pointers are null and no dispatcher listener exists, so there is
    // nothing to detach.
    if (!built_) return;
    animation_->gotoAndStop(0);
    for (Button* b : {list_, help_, close_, refresh_, closeList_}) b->removeEventListeners(Button::TRIGGERED);
    // The casts give the list one element type. Either pointer is null when there was no offer or
    // it was forgotten.
    for (Button* b : {static_cast<Button*>(reconnect_), static_cast<Button*>(forget_)})
        if (b) b->removeEventListeners(Button::TRIGGERED);
    devices_->removeEventListeners(List::CHANGE);
    // The dispatcher is global and its listeners capture this overlay, so one left behind would be
    // called with a dangling pointer once the overlay is destroyed.
    Globals::dispatcher.removeEventListener(listListener_);
    Globals::dispatcher.removeEventListener(stateListener_);
    listListener_ = stateListener_ = 0;
}

// Keys: the list, help and close buttons, Escape closing the overlay; in the open device panel
// its two buttons and the devices, Escape closing the panel.
void BleConnecting::buildFocus() {
    auto* scope = new FocusScope(this);
    scope->setProvider([this] {
        QList<FocusTarget> out{FocusTarget::button(list_, Translator::noop("Bluetooth devices")),
                               FocusTarget::button(help_, Translator::noop("Help")),
                               FocusTarget::button(close_, Translator::noop("Close"))};
        // The pointers are read each time the provider runs, so buttons dropped by onForget() are
        // left out from then on.
        for (PillButton* offer : {reconnect_, forget_})
            if (offer) out << FocusTarget::button(offer);
        FocusOrder::byLayout(out);
        return out;
    });
    scope->setBack([this] { close(); });

    // This scope hangs on the panel, apart from the overlay's own, so going back here closes just
    // the list and leaves the overlay open.
    auto* panelScope = new FocusScope(panel_);
    panelScope->setProvider([this] {
        QList<FocusTarget> out{FocusTarget::button(refresh_, Translator::noop("Refresh")),
                               FocusTarget::button(closeList_, Translator::noop("Close"))};
        out << FocusTarget::rows(devices_, 0);
        return out;
    });
    panelScope->setBack([this] { closeList(); });
}
