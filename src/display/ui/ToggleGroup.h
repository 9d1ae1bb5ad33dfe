#pragma once
// Radios in one group: exactly one of its buttons is selected; the first one added is selected
// by default. The group owns the selection: a tap on a member selects it, a tap on the selected
// member changes nothing (it cannot be tapped off). "change" goes out on the group's dispatcher
// whenever the selection changes; the event's data is true when a user's tap caused it, false
// for setSelectedIndex and the default selection of the first member.

#include <QList>
#include <QObject>
#include <QPointer>

#include "base/EventDispatcher.h"

class Button;

class ToggleGroup : public QObject {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");

    explicit ToggleGroup(QObject* parent = nullptr);
    ~ToggleGroup() override;

    void addItem(Button* toggle);
    int count() const { return int(items_.size()); }
    int selectedIndex() const { return selected_; }
    // An index outside the members is ignored: a group always keeps one selected.
    void setSelectedIndex(int index);
    Button* selectedItem() const;
    EventDispatcher& events() { return events_; }

private:
    struct Item {
        QPointer<Button> button;
        EventDispatcher::ListenerId triggered;
        EventDispatcher::ListenerId changed;
    };
    void select(int index, bool byUser);
    void onChanged(int index);

    QList<Item> items_;
    int selected_ = -1;
    bool updating_ = false;
    EventDispatcher events_;
};
