#pragma once
// Every event name of the global bus and every scene event, said once. A part that needs a name
// includes this header, not the screen that sends or hears the event.

#include <QString>

namespace EventNames {
// On the global bus.
inline const QString startApp = QStringLiteral("startApp");
inline const QString showConnecting = QStringLiteral("showConnecting");
inline const QString hideConnecting = QStringLiteral("hideConnecting");
inline const QString showBlockmenu = QStringLiteral("showBlockmenu");
inline const QString blueTConnected = QStringLiteral("blueTConnected");
inline const QString bleDisconnect = QStringLiteral("BleDisconnect");
inline const QString centralState = QStringLiteral("centralState");
inline const QString bleListChange = QStringLiteral("BLE_LIST_CHANGE");
// A scene has come to rest on the screen (its slide, if any, is over).
inline const QString sceneShown = QStringLiteral("sceneShown");

// Scene navigation: bubbling events from a scene to the root, with the slide direction.
inline const QString showMenu = QStringLiteral("showMenu");
inline const QString showFun = QStringLiteral("showFun");
inline const QString startRocker = QStringLiteral("startRocker");
inline const QString startDiy = QStringLiteral("startDiy");
inline const QString showCode = QStringLiteral("showCode");
}  // namespace EventNames
