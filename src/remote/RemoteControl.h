#pragma once
// The remote-control scene: shows the current model's remote screen. (First form: the backdrop.)

#include "shell/Scene.h"

class RemoteControl : public Scene {
    Q_OBJECT
public:
    static inline const QString UI_DESTROY_REMOTE = QStringLiteral("ui_destroy_remote");

    void init(qreal width, qreal height) override;
};
