#pragma once
// Shows the link controller's messages in the app's message box, each within the call that
// raised it. A message raised before the dialog can be built (start-up checks the Bluetooth
// permission before the asset sheet exists) waits for "startApp" and is shown in the frame
// after it; only the first such message waits.

#include <QObject>

#include "base/EventDispatcher.h"

class Controller;

class LinkMessages final : public QObject {
    Q_OBJECT
public:
    // Listens to `link`, and takes what its constructor had to tell.
    explicit LinkMessages(Controller* link, QObject* parent = nullptr);
    ~LinkMessages() override;

private:
    void show(const QString& text, bool isWarning);

    EventDispatcher::ListenerId startListener_ = 0;
};
