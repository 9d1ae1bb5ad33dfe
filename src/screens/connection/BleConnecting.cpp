#include "screens/connection/BleConnecting.h"

#include "display/focus/FocusOrder.h"
#include "display/focus/FocusScope.h"

#include "link/ble/Controller.h"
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
}  // namespace

BleConnecting::BleConnecting() {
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

void BleConnecting::build() {
    built_ = true;
    Image* bg = Globals::getImage_noScale("UI", "Background");
    const QSizeF size = bg->boundingRect().size();
    if (!size.isEmpty()) {
        const qreal k = std::max(Globals::ScreenWidth / size.width(), Globals::ScreenHeight / size.height());
        bg->setScaleXY(k);
        bg->setXY((Globals::ScreenWidth - size.width() * k) / 2, (Globals::ScreenHeight - size.height() * k) / 2);
    }
    addChild(bg);  // it takes every touch that the controls do not, so nothing below is reached
    buildTop();
    buildPanel();
    buildFocus();

    auto& bus = Globals::dispatcher;
    listListener_ = bus.addEventListener(BLE_LIST_CHANGE, [this](Event& e) { updateList(e.data); });
    stateListener_ = bus.addEventListener(CENTRALSRATE, [this](Event& e) { onCentralState(e.data.toString()); });

    Controller* ble = Globals::bleControl;
    if (ble && !ble->isSetup) ble->setup();
    const bool off = ble && ble->getPhoneBleState() == QLatin1String("off");
    setMode(off ? Mode::BluetoothOff : Mode::Automatic);
    devices_->clear();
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
    const qreal left = mode_ == Mode::List ? kPanelWidth * s + Globals::safeLeft : 0;
    const qreal centre = (left + Globals::ScreenWidth) / 2;
    const qreal gap = 12 * s;
    // Beside the panel the title box narrows to the free space; its font shrinks to fit.
    title_->setSize(std::min(kTitleWidth * s, Globals::ScreenWidth - left - 2 * gap), kTitleHeight * s);
    const qreal group = animation_->height() + gap + title_->height();
    const qreal top = std::max(kTopButtonsHeight * s, (Globals::ScreenHeight - group) / 2 - 10 * s);
    animation_->setXY(centre - animation_->width() / 2, top);
    title_->setXY(centre - title_->width() / 2, top + animation_->height() + gap);
    help_->setX(list_->isVisible() ? list_->x() + list_->width() + kMargin * s : list_->x());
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
    panel->setTitleSpan(refresh_->x() + refresh_->width() + 4 * s, closeList_->x() - 4 * s);

    devices_ = panel->list();
    devices_->addEventListener(List::CHANGE, [this](Event&) { onSelect(); });
    panel_->setVisible(false);  // hidden only now: sizes are not measured in a hidden node
}

void BleConnecting::setMode(Mode mode) {
    mode_ = mode;
    const bool off = mode == Mode::BluetoothOff;
    title_->setText(off ? offTitle() : automaticTitle());
    list_->setVisible(!off);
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
    if (state == QLatin1String("on")) {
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
    devices_->addItem(r.value(QStringLiteral("text")).toString(), r.value(QStringLiteral("peripheral")));
}

void BleConnecting::showList() {
    Controller* ble = Globals::bleControl;
    devices_->clear();
    setMode(Mode::List);
    if (!ble) return;
    ble->bleList.clear();
    // The running scan goes on and now reports what it sees to the list.
    ble->autoConnect = false;
}

void BleConnecting::refreshList() {
    Controller* ble = Globals::bleControl;
    devices_->clear();
    if (!ble) return;
    ble->bleList.clear();
    ble->autoConnect = false;
    ble->scanForPeripherals();
}

void BleConnecting::closeList() {
    setMode(Mode::Automatic);
    if (Globals::bleControl) Globals::bleControl->refreshScan();
}

void BleConnecting::onSelect() {
    Controller* ble = Globals::bleControl;
    if (devices_->selectedIndex() < 0 || !ble) return;
    ble->stopRefreshScan();
    ble->connect_peripheral(devices_->selectedData().value<BleDevice>());
}

void BleConnecting::close() {
    if (Globals::bleControl) Globals::bleControl->stopRefreshScan();
    Globals::dispatcher.dispatchEventWith(EventNames::hideConnecting);
}

void BleConnecting::removeHandle() {
    removed_ = true;
    if (Globals::bleControl) Globals::bleControl->stopRefreshScan();
    if (!built_) return;
    animation_->gotoAndStop(0);
    for (Button* b : {list_, help_, close_, refresh_, closeList_}) b->removeEventListeners(Button::TRIGGERED);
    devices_->removeEventListeners(List::CHANGE);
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
        FocusOrder::byLayout(out);
        return out;
    });
    scope->setBack([this] { close(); });

    auto* panelScope = new FocusScope(panel_);
    panelScope->setProvider([this] {
        QList<FocusTarget> out{FocusTarget::button(refresh_, Translator::noop("Refresh")),
                               FocusTarget::button(closeList_, Translator::noop("Close"))};
        out << FocusTarget::rows(devices_, 0);
        return out;
    });
    panelScope->setBack([this] { closeList(); });
}
