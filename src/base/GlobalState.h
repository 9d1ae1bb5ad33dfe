#pragma once
// The app-wide state that every layer may read: the version, the robot models by display name,
// the model the user opened, the link flag and the global event bus. `Globals` (the display
// layer) adds the screen metrics, the asset sheet and the link controller on top of it, so code
// below the screens reaches the same fields without the display.

#include <QString>

#include "base/EventDispatcher.h"

class GlobalState {
public:
    static inline QString version = QStringLiteral("0.1.10");

    // Written only by the link controller.
    static inline bool bleIsConnect = false;
    // The display name of the model the user opened; written only by the device menu.
    static inline QString currentDevive;

    static EventDispatcher dispatcher;

    // Robot models by display name.
    static inline const QString tarvik = QStringLiteral("Tarvik");
    static inline const QString balanceCar = QStringLiteral("Wendal");
    static inline const QString pimlo = QStringLiteral("Pimlo");
    static inline const QString Gosmer = QStringLiteral("Gosmer");
    static inline const QString Dovrel = QStringLiteral("Dovrel");
    static inline const QString Quillet = QStringLiteral("Quillet");

    // Puts the link flag, the model and the bus back as at process start: for tests.
    static void resetForTests();
};
