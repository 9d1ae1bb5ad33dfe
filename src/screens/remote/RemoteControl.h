#pragma once
// The remote-control scene: shows the remote screen of the current model, offers to connect
// while no robot is connected (or warns when the device has no BLE at all), and goes back to
// the function menu when the screen asks with "ui_destroy_remote".

#include <QPointer>

#include "screens/remote/RemoteScreen.h"
#include "display/Scene.h"

class RemoteControl final : public Scene {
    Q_OBJECT
public:
    static inline const QString UI_DESTROY_REMOTE = QStringLiteral("ui_destroy_remote");

    void init(qreal width, qreal height) override;

    // The screen for a model's display name; none for a model without one.
    static RemoteScreen* makeScreen(const QString& model);

    RemoteScreen* screen() const { return screen_; }
    const QString& model() const { return model_; }

private:
    void destroyRemote();

    QString model_;
    QPointer<RemoteScreen> screen_;
};
