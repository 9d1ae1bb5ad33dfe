/*
 * Keeps one selected index for a set of buttons. Taps and outside look changes both end in
 * select(), which stores the index, updates the buttons and then sends the event. updating_ marks
 * the group's own writes, so onChanged ignores the changes they cause.
 */
#include "display/ui/ToggleGroup.h"

#include "display/ui/Button.h"

ToggleGroup::ToggleGroup(QObject* parent) : QObject(parent) {}

ToggleGroup::~ToggleGroup() {
    // The listeners capture this, so they must come off buttons that outlive the group.
    for (const Item& item : items_) {
        if (!item.button) continue;
        item.button->removeEventListener(item.triggered);
        item.button->removeEventListener(item.changed);
    }
}

void ToggleGroup::addItem(Button* toggle) {
    if (!toggle) return;
    for (const Item& item : items_)
        if (item.button == toggle) return;
    // Captured by both listeners; it stays right because items are never removed, and a destroyed
    // button leaves a null slot.
    const int index = int(items_.size());
    // The group decides the selection; the button only shows it.
    toggle->setToggle(false);
    Item item{toggle, 0, 0};
    item.triggered = toggle->addEventListener(Button::TRIGGERED, [this, index, toggle](Event& e) {
        if (e.target == toggle) select(index, true);
    });
    item.changed = toggle->addEventListener(Button::CHANGE, [this, index](Event&) { onChanged(index); });
    // Listed before select() runs, as its loop only reaches members in the list.
    items_ << item;
    if (selected_ < 0) {
        select(index, false);
    } else {
        updating_ = true;
        toggle->setSelected(false);
        updating_ = false;
    }
}

void ToggleGroup::setSelectedIndex(int index) {
    if (index < 0 || index >= items_.size()) return;
    select(index, false);
}

Button* ToggleGroup::selectedItem() const { return selected_ >= 0 ? items_[selected_].button.data() : nullptr; }

void ToggleGroup::select(int index, bool byUser) {
    if (index == selected_) return;
    selected_ = index;
    updating_ = true;
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i].button) items_[i].button->setSelected(i == index);
    updating_ = false;
    events_.dispatchEventWith(CHANGE, byUser);
}

void ToggleGroup::onChanged(int index) {
    if (updating_) return;
    // Someone set a member's look from outside: keep the group's rule of exactly one.
    Button* b = items_[index].button;
    if (!b) return;
    if (b->isSelected()) {
        select(index, false);
    } else if (index == selected_) {
        // The selected member was switched off: put its look back without sending an event.
        updating_ = true;
        b->setSelected(true);
        updating_ = false;
    }
}
