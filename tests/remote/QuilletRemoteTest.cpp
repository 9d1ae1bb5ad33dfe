/*
 * Exercises the Quillet remote through its knob, its buttons and its two dialogs, comparing the
 * JSON commands recorded in writes with the expected texts. Knob commands are paced by the
 * finger's moves, with one stop 120 ms after the release. The threshold dialog stores, shows and
 * sends each change at once, and the light dialog sends the colour under the finger; both work
 * without a robot and without prompting. Dialogs are reached through the screen after their button
 * is tapped and close when the cover is tapped.
 */
#include "RemoteFixture.h"
#include "base/PreferenceStore.h"
#include "display/stage/Image.h"
#include "display/stage/Quad.h"
#include "display/stage/TextField.h"
#include "display/ui/PopUpManager.h"
#include "display/ui/Slider.h"
#include "screens/remote/QuilletCommands.h"
#include "screens/remote/QuilletJoyStick.h"

class QuilletRemoteTest : public RemoteFixture {
protected:
    // Taps four units in from the bottom left corner, where the dialog does not reach, so the tap
    // lands on the cover and closes the dialog.
    void tapCover() { app().tap(QPointF(4, Globals::ScreenHeight - 4)); }
};

TEST_F(QuilletRemoteTest, DragTicksDriveAndTheReleaseStops120MsLater) {
    auto* screen = open<QuilletJoyStick>(Globals::Quillet, true);
    ASSERT_NE(screen, nullptr);
    pressKnob(screen);
    moveKnob(QPointF(0, 100), 8, 30);
    // Needed before the comparison below, which would also hold for an empty list, as 0 equals 0.
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(texts().count(R"({"N":102,"D1":4})"), texts().size()) << "backward only";
    writes.clear();
    releaseKnob();
    // Seven steps of about 16 ms are some 112 ms, still short of the 120 ms delay; two more make
    // about 144 ms and pass it.
    step(7);
    EXPECT_TRUE(writes.empty());
    step(2);
    EXPECT_EQ(texts(), QStringList({R"({"N":100})"}));
    // A further second shows that the stop is sent once and not repeated.
    stepSeconds(1);
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(QuilletRemoteTest, ButtonsSendTheirCommands) {
    auto* screen = open<QuilletJoyStick>(Globals::Quillet, true);
    tapButton(screen, "avoidBtn");
    tapButton(screen, "trackingBtn");
    tapButton(screen, "followBtn");
    tapButton(screen, "stopBtn");
    // Compared as one list without clearing between taps, which checks the order and that no tap
    // sends a second command.
    EXPECT_EQ(texts(), QStringList({R"({"N":101,"D1":2})", R"({"N":101,"D1":1})", R"({"N":101,"D1":3})",
                                    R"({"N":100})"}));
}

TEST_F(QuilletRemoteTest, TheThresholdDialogStoresSendsAsAJsonStringAndUpdatesTheButton) {
    auto* screen = open<QuilletJoyStick>(Globals::Quillet, false);
    dismissPrompt();
    EXPECT_EQ(screen->thresholdText(), "500") << "first visit";
    // The default of 500 is only shown; the store gets a value when the slider first changes. The
    // Pimlo screen differs here, as it writes its default on opening.
    EXPECT_FALSE(PreferenceStore::open("brivel").contains("QuilletThreshold")) << "nothing stored before a move";

    tapButton(screen, "thresholdBtn");
    EXPECT_FALSE(promptShown()) << "opening a dialog needs no robot";
    QuilletThresholdDialog* dialog = screen->thresholdDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(PopUpManager::isPopUp(dialog));
    // One slider step is worth 50, so 500 stands at 10.
    EXPECT_EQ(dialog->slider()->value(), 10);
    EXPECT_TRUE(writes.empty());

    // The change takes effect right here, with the dialog still open: label, button, store and
    // command all follow without a step of the clock.
    dialog->slider()->setValue(3);
    EXPECT_EQ(dialog->label()->text(), "150");
    EXPECT_EQ(screen->thresholdText(), "150");
    EXPECT_EQ(PreferenceStore::open("brivel").value("QuilletThreshold").toUInt(), 150u);
    // D1 is a JSON string here, while the other Quillet commands carry plain numbers. A robot
    // expecting the quotes would not get the same message without them.
    EXPECT_EQ(texts(), QStringList({R"({"N":104,"D1":"150"})"})) << "sent without a robot, the value quoted";
    EXPECT_FALSE(promptShown());

    // One command per step.
    writes.clear();
    for (double v : {4.0, 5.0, 6.0}) dialog->slider()->setValue(v);
    EXPECT_EQ(texts(), QStringList({R"({"N":104,"D1":"200"})", R"({"N":104,"D1":"250"})", R"({"N":104,"D1":"300"})"}));

    tapCover();
    EXPECT_FALSE(PopUpManager::isPopUp(dialog));
    EXPECT_FALSE(screen->cover()->isVisible());
    // The same dialog, slider where it was, on the next opening.
    tapButton(screen, "thresholdBtn");
    // Closing takes the dialog off the screen but keeps the object, which is why the pointer may
    // still be used after the cover is tapped. Its slider stays at 6, the last value set above.
    EXPECT_EQ(screen->thresholdDialog(), dialog);
    EXPECT_EQ(dialog->slider()->value(), 6);
}

TEST_F(QuilletRemoteTest, ATapAlongTheThresholdTrackIsOneChangeAndADragOnePerStep) {
    auto* screen = open<QuilletJoyStick>(Globals::Quillet, true);
    tapButton(screen, "thresholdBtn");
    QuilletThresholdDialog* dialog = screen->thresholdDialog();
    ASSERT_NE(dialog, nullptr);
    Slider* slider = dialog->slider();
    int announced = 0;
    // Counts the dialog's own event next to the commands, so a change announced twice but sent
    // once would still be noticed.
    dialog->addEventListener(QuilletThresholdDialog::SET_THRESHOLD_VALUE, [&](Event&) { ++announced; });
    const struct {
        const char* what;
        double from, to;  // from: where the finger goes down; the same as `to` for a tap
        QStringList sent;
    } cases[] = {
        {"a tap far up the track", 20, 20, {R"({"N":104,"D1":"1000"})"}},
        {"a tap far down the track", 3, 3, {R"({"N":104,"D1":"150"})"}},
        {"a drag of the thumb across three steps", 3, 6,
         {R"({"N":104,"D1":"200"})", R"({"N":104,"D1":"250"})", R"({"N":104,"D1":"300"})"}},
    };
    // The order of the cases matters, as each starts where the last one left the slider. The
    // second ends at 3, exactly where the drag takes hold of the thumb, so its press changes
    // nothing and only steps 4, 5 and 6 are sent, as 200, 250 and 300.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writes.clear();
        announced = 0;
        app().drag(slider->thumbPositionFor(c.from), slider->thumbPositionFor(c.to), 1);
        // A tap from 10 to 20 must give one command for 1000, not one for each of the ten steps it
        // jumps over.
        EXPECT_EQ(texts(), c.sent);
        EXPECT_EQ(announced, c.sent.size()) << "one store and one button update per change";
        EXPECT_EQ(PreferenceStore::open("brivel").value("QuilletThreshold").toUInt(), unsigned(c.to * 50));
    }
}

TEST_F(QuilletRemoteTest, AStoredThresholdStartsTheDialogAndTheButton) {
    // Written before the screen opens, so that the button shows it at once; the dialog then starts
    // at 850 / 50 = 17.
    PreferenceStore::open("brivel").write("QuilletThreshold", 850u);
    auto* screen = open<QuilletJoyStick>(Globals::Quillet, true);
    EXPECT_EQ(screen->thresholdText(), "850");
    tapButton(screen, "thresholdBtn");
    EXPECT_EQ(screen->thresholdDialog()->slider()->value(), 17);
    EXPECT_EQ(screen->thresholdDialog()->label()->text(), "850");
}

TEST_F(QuilletRemoteTest, TheLightDialogSendsTheColourUnderTheFingerWithoutARobot) {
    auto* screen = open<QuilletJoyStick>(Globals::Quillet, false);
    dismissPrompt();
    tapButton(screen, "lightBtn");
    EXPECT_FALSE(promptShown());
    QuilletLightDialog* dialog = screen->lightDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->swatchColour(), QColor(Qt::black)) << "black at first";

    Image* picture = dialog->picture();
    // The left edge, half way down, is pure red; the top is white, the bottom black.
    const struct {
        QPointF local;
        QColor expected;
        int tolerance;
    } cases[] = {{{1, 70}, QColor(255, 0, 0), 12}, {{120, 1}, QColor(255, 255, 255), 12}, {{120, 139}, QColor(0, 0, 0), 12}};
    // The sampled points lie one unit inside the picture's edges, where the colour is nearly but
    // not exactly pure; the tolerance of 12 per channel covers that.
    for (const auto& c : cases) {
        writes.clear();
        const QPointF at = picture->localToGlobal(c.local);
        app().press(at);
        app().release(at);
        const QColor got = dialog->swatchColour();
        EXPECT_NEAR(got.red(), c.expected.red(), c.tolerance);
        EXPECT_NEAR(got.green(), c.expected.green(), c.tolerance);
        EXPECT_NEAR(got.blue(), c.expected.blue(), c.tolerance);
        // Press and release together send one command, not one each.
        ASSERT_EQ(writes.size(), 1u);
        // Compared with the swatch and without tolerance: the colour shown and the colour sent
        // have to be the same one.
        EXPECT_EQ(writes.front().text, QuilletCommands::light(got));
    }

    // A finger that slides off the picture picks the colour at the edge it left by.
    writes.clear();
    const QPointF inside = picture->localToGlobal(QPointF(1, 70));
    app().press(inside);
    // Sixty units to the left of a point one unit inside the left edge is well outside the
    // picture, so the position has to be held to the edge to find a colour. Red above 240 shows
    // that it was.
    app().move(inside - QPointF(60, 0));
    app().release(inside - QPointF(60, 0));
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_GT(dialog->swatchColour().red(), 240);

    writes.clear();
    app().tap(dialog->minusButton());
    app().tap(dialog->plusButton());
    // Minus is tapped first and carries D1 2; plus carries D1 1.
    EXPECT_EQ(texts(), QStringList({R"({"N":105,"D1":2})", R"({"N":105,"D1":1})"}));
    EXPECT_FALSE(promptShown());

    tapCover();
    EXPECT_FALSE(PopUpManager::isPopUp(dialog));
}
