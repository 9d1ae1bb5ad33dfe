#pragma once
// The full-screen overlay through which the user connects a robot. It opens with automatic
// connection running: the link controller connects by itself to a known module held close to
// the phone, while a scanning animation plays. The list button opens a panel of every named
// device in range to pick from (the scan goes on and fills it), with refresh and close; the help
// button explains what to try. With Bluetooth off the title says so and the list is out of
// reach; turning Bluetooth on starts automatic connection again by itself.
//
// In a classroom the list names each module with its nickname or the last digits of its
// address, marks the one this phone used last and shows each one's signal as bars, strongest
// first. After the link to a robot was lost, the overlay offers that robot back first: one tap
// connects it wherever it is heard ("Reconnect to ..."), and "Forget this robot" drops the offer.
//
// Root creates it on "showConnecting" and removes it on "hideConnecting", calling removeHandle
// first. It builds itself once it is on the stage.

#include <QVariant>

#include "base/EventDispatcher.h"
#include "link/ble/BleCentral.h"
#include "base/EventNames.h"
#include "display/stage/Node.h"

class Button;
class List;
class MovieClip;
class PillButton;
class TextField;

class BleConnecting final : public Node {
    Q_OBJECT
public:
    static inline const QString CENTRALSRATE = EventNames::centralState;
    static inline const QString BLE_LIST_CHANGE = EventNames::bleListChange;

    // Width of the device list panel without the left safe margin, in design units.
    static constexpr qreal kPanelWidth = 250;

    enum class Mode { Automatic, List, BluetoothOff };

    BleConnecting();

    // Stops automatic connection and scanning and the animation, and detaches every listener
    // of the overlay, before Root removes it.
    void removeHandle();
    // Appends a device record of "BLE_LIST_CHANGE" (`text`, `peripheral`, `uuid`) to the list.
    void updateList(const QVariant& record);

    static QString automaticTitle();
    static QString offTitle();
    static QString helpText();
    static QString connectedTitle(const QString& robot);
    static QString reconnectText(const QString& robot);
    static QString lookingTitle(const QString& robot);
    static QString lastUsedText();
    // Signal bars for a strength in dBm: 4 at -55 or stronger, down to 0 below -85 or unknown.
    static int barsFor(int rssi);

    // The robot offered back (invalid: none), and whether the overlay is waiting for it.
    const BleDevice& offeredRobot() const { return offer_; }
    bool reconnecting() const { return reconnecting_; }
    PillButton* reconnectButton() const { return reconnect_; }
    PillButton* forgetButton() const { return forget_; }

    Mode mode() const { return mode_; }
    bool built() const { return built_; }
    TextField* titleField() const { return title_; }
    MovieClip* animation() const { return animation_; }
    Button* listButton() const { return list_; }
    Button* helpButton() const { return help_; }
    Button* closeButton() const { return close_; }
    Node* devicePanel() const { return panel_; }
    Button* refreshButton() const { return refresh_; }
    Button* closeListButton() const { return closeList_; }
    List* deviceList() const { return devices_; }

private:
    void build();
    void buildTop();
    void buildFocus();
    void buildPanel();
    void setMode(Mode mode);
    void layout();
    void onCentralState(const QString& state);
    void showList();
    void refreshList();
    void closeList();
    void onSelect();
    void close();
    void buildOffer();
    void refreshTitle();
    void onReconnect();
    void onForget();
    Node* makeAccessory(const BleDevice& device, int rssi) const;

    bool built_ = false;
    bool removed_ = false;
    Mode mode_ = Mode::Automatic;
    TextField* title_ = nullptr;
    MovieClip* animation_ = nullptr;
    Button* list_ = nullptr;
    Button* help_ = nullptr;
    Button* close_ = nullptr;
    Node* panel_ = nullptr;
    Button* refresh_ = nullptr;
    Button* closeList_ = nullptr;
    List* devices_ = nullptr;
    QList<int> strengths_;  // of the rows of devices_, strongest first
    BleDevice offer_;
    BleDevice lastUsed_;
    bool reconnecting_ = false;
    PillButton* reconnect_ = nullptr;
    PillButton* forget_ = nullptr;
    EventDispatcher::ListenerId listListener_ = 0;
    EventDispatcher::ListenerId stateListener_ = 0;
};
