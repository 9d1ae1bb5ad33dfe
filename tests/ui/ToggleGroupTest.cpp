// Three radios of the kit's look in one group, as the button editor uses two.
#include "KitTest.h"
#include "display/ui/Button.h"
#include "display/ui/ToggleGroup.h"
#include "display/ui/UiSkin.h"

namespace {
// Checks, after taps, index calls and direct switching of members, that the group's index, the
// buttons' own selected state and the recorded change events agree. The recorder is attached
// before the first radio is added, so the default selection's change is entry 0 in every test and
// later counts include it.
class ToggleGroupTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        group = new ToggleGroup(layer());
        changes = record(group->events(), ToggleGroup::CHANGE);
        for (int i = 0; i < 3; ++i) {
            Button* radio = add(UiSkin::button("KitRadio"), 100 + 60.0 * i, 100);
            group->addItem(radio);
            radios << radio;
        }
    }
    // Asks the buttons and not the group, so a disagreement between the two shows. Returning a
    // list also exposes no radio or two radios selected at once.
    QList<int> selectedLooks() const {
        QList<int> on;
        for (int i = 0; i < radios.size(); ++i)
            if (radios[i]->isSelected()) on << i;
        return on;
    }

    ToggleGroup* group = nullptr;
    QList<Button*> radios;
    std::shared_ptr<EventRecord> changes;
};

TEST_F(ToggleGroupTest, FirstMemberIsSelectedByDefault) {
    EXPECT_EQ(group->count(), 3);
    EXPECT_EQ(group->selectedIndex(), 0);
    EXPECT_EQ(group->selectedItem(), radios[0]);
    EXPECT_EQ(selectedLooks(), QList<int>{0});
    // Three radios were added but one change came: adding the second and third leaves the
    // selection alone.
    ASSERT_EQ(changes->count(), 1);
    EXPECT_EQ(changes->data[0], QVariant(false));
}

TEST_F(ToggleGroupTest, TapSelectsAMemberAndTellsItWasTheUser) {
    app().tap(radios[1]);
    EXPECT_EQ(group->selectedIndex(), 1);
    EXPECT_EQ(selectedLooks(), QList<int>{1});
    ASSERT_EQ(changes->count(), 2);
    EXPECT_EQ(changes->data[1], QVariant(true));
    // The selected radio cannot be tapped off.
    app().tap(radios[1]);
    EXPECT_EQ(group->selectedIndex(), 1);
    EXPECT_EQ(selectedLooks(), QList<int>{1});
    EXPECT_EQ(changes->count(), 2);
}

TEST_F(ToggleGroupTest, SelectionByCodeTellsItWasNotTheUser) {
    group->setSelectedIndex(2);
    EXPECT_EQ(selectedLooks(), QList<int>{2});
    EXPECT_EQ(changes->data.last(), QVariant(false));
    group->setSelectedIndex(2);
    for (int outside : {-1, 3, 50}) group->setSelectedIndex(outside);
    EXPECT_EQ(group->selectedIndex(), 2);
    // The default selection and the first move to 2 make two changes; the repeated 2 and the
    // indexes -1, 3 and 50 add none.
    EXPECT_EQ(changes->count(), 2);
}

TEST_F(ToggleGroupTest, MembersSwitchedFromOutsideKeepExactlyOneSelected) {
    // Switching off the only selected radio does not last: radio 0 is selected again and the index
    // stays valid.
    radios[0]->setSelected(false);
    EXPECT_EQ(selectedLooks(), QList<int>{0});
    radios[2]->setSelected(true);
    EXPECT_EQ(group->selectedIndex(), 2);
    EXPECT_EQ(selectedLooks(), QList<int>{2});
    EXPECT_EQ(changes->data.last(), QVariant(false));
    // Adding the same button twice changes nothing.
    group->addItem(radios[1]);
    EXPECT_EQ(group->count(), 3);
}

TEST_F(ToggleGroupTest, GroupGoneBeforeItsButtonsLeavesThemWorking) {
    delete group;
    app().tap(radios[1]);  // must not reach the deleted group
    // No group is left to clear radio 0 when radio 1 is tapped.
    EXPECT_TRUE(radios[0]->isSelected());
}
}  // namespace
