#pragma once
// Hands the stage to the platform's accessibility layer (AT-SPI on Linux). The scene's nodes are
// no widgets, so the bridge installs a factory that gives the stage's view an interface of its
// own (AccessibleStage) whose children are the controls of AccessModel, each an AccessibleNode,
// plus a live status that says whether a robot is connected. Every `kSyncMs`, while a screen
// reader listens (a still screen otherwise stays asleep), it compares the
// model with the one before and tells the platform what changed: the focus, names, values and
// states, the set of controls, and the connection.

#include <QAccessible>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "display/access/AccessModel.h"
#include "display/stage/Stage.h"


class AccessBridge final : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    static constexpr int kSyncMs = 100;

    // Makes the bridge of that stage (the stage owns it) and installs the factory once.
    static AccessBridge* install(Stage* stage);
    // The bridge of the running app's stage, or nullptr.
    static AccessBridge* current();
    ~AccessBridge() override;

    Stage* stage() const { return stage_; }
    // The model as it is now; built afresh each time, as the screens change under it.
    AccessModel model() const;
    // The connection in words, in the current language.
    static QString connectionText();
    QObject* status() const { return status_; }

    // Compares the model with the one seen last and sends the platform what changed.
    void sync();
    // Also hears every event the bridge sends (tests; the platform hears them only while a
    // screen reader is listening).
    using Listener = std::function<void(QAccessibleEvent&)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Runs `action` on the next turn of the event loop: a press may close the screen whose node
    // the platform is asking about.
    void runLater(const AccessModel::Action& action);

private:
    explicit AccessBridge(Stage* stage);
    // Looks for changes only while a screen reader listens, so a still screen stays asleep.
    void accessibilityActiveChanged(bool active) override;
    void tell(QAccessibleEvent& event);

    struct Seen {
        QString name;
        QString value;
        bool checked = false;
        bool disabled = false;
    };

    QPointer<Stage> stage_;
    QObject* status_;
    QString statusSeen_;
    QHash<const Node*, Seen> seen_;
    QPointer<Node> focusSeen_;
    QTimer timer_;
    Listener listener_;
};
