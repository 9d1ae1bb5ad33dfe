#pragma once
// The device menu, the first scene: the model carousel, the language panel and the help note.
// (First form: the backdrop and the title bar.)

#include "shell/Scene.h"

class Menu : public Scene {
    Q_OBJECT
public:
    static inline const QString SHOW_MENU = QStringLiteral("showMenu");
    static inline const QString SHOW_FUN = QStringLiteral("showFun");
    static inline const QString START_ROCKER = QStringLiteral("startRocker");
    static inline const QString START_DIY = QStringLiteral("startDiy");
    static inline const QString SHOW_CODE = QStringLiteral("showCode");

    void init(qreal width, qreal height) override;
};
