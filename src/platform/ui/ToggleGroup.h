#pragma once
// Radios in one group: exactly one of its toggle buttons is selected; the first one added is
// selected by default. "change" goes out on its dispatcher whenever the selection changes; the
// event's data is true when a user's tap caused it, false for setSelectedIndex.

#include <QList>
#include <QObject>
#include <QPointer>

#include "platform/EventDispatcher.h"

class Button;

class ToggleGroup : public QObject {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");

    explicit ToggleGroup(QObject* parent = nullptr);

    void addItem(Button* toggle);
    int count() const { return int(items_.size()); }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    Button* selectedItem() const;
    EventDispatcher& events() { return events_; }

private:
    void select(int index, bool byUser);

    QList<QPointer<Button>> items_;
    int selected_ = -1;
    bool updating_ = false;
    EventDispatcher events_;
};
