// Driving the five remotes by keys: the wire texts and the pacing of a knob held at the rim.
#include "KeysFixture.h"
#include "display/stage/Stage.h"
#include "display/ui/Slider.h"
#include "screens/remote/PimloJoyStick.h"
#include "screens/remote/QuilletCommands.h"
#include "screens/remote/QuilletJoyStick.h"
#include "screens/remote/QuilletLightDialog.h"
#include "text/Translator.h"

namespace {
const QString kTarvikRelease = R"({"N":2,"D1":5,"D2":0})";
const QString kPimloStop = "{TURNS[0][255][0]}";
const QString kQuilletStop = R"({"N":100})";
}  // namespace

class RemoteKeysTest : public KeysFixture {
protected:
    // Holds the keys (pressed in that order) for `seconds`, then lets go of them all and waits
    // for the release's delayed text.
    void hold(std::initializer_list<int> held, double seconds) {
        for (int k : held) app().keyDown(k);
        pressedAt = FrameClock::shared().now();
        stepSeconds(seconds);
        for (int k : held) app().keyUp(k);
        releasedAt = FrameClock::shared().now();
        stepSeconds(0.5);
    }
    // The remote of `model`: the app starts once, and later remotes follow in the same run.
    RemoteScreen* openRemote(const QString& model) {
        if (!app().root()) return open(model, true);
        scene = qobject_cast<RemoteControl*>(app().openScene(model, "RemoteControl"));
        return scene ? scene->screen() : nullptr;
    }
    QList<qint64> gaps(const QString& text) const {
        const QList<qint64> at = timesOf(text);
        QList<qint64> out;
        for (int i = 1; i < at.size(); ++i) out << at[i] - at[i - 1];
        return out;
    }
    qint64 pressedAt = 0, releasedAt = 0;
};

TEST_F(RemoteKeysTest, HeldKeysDriveEveryModelWithItsKnobTextsAndPacing) {
    const struct {
        QString model;
        std::initializer_list<int> keys;
        QString drive;      // what the held knob sends again and again
        qint64 every;       // the model's pace, ms (a frame more at most)
        QString release;    // what letting go sends
        double releaseAfter;  // seconds after letting go
    } cases[] = {
        {"Tarvik", {Qt::Key_Up}, R"({"N":2,"D1":3,"D2":255})", 100, kTarvikRelease, 0.12},
        {"Tarvik", {Qt::Key_S}, R"({"N":2,"D1":4,"D2":255})", 100, kTarvikRelease, 0.12},
        {"Tarvik", {Qt::Key_Up, Qt::Key_Right}, R"({"N":2,"D1":8,"D2":255})", 100, kTarvikRelease, 0.12},
        {"Tarvik", {Qt::Key_Down, Qt::Key_A}, R"({"N":2,"D1":7,"D2":255})", 100, kTarvikRelease, 0.12},
        {"Wendal", {Qt::Key_W}, "f", 300, "s", 0},
        {"Wendal", {Qt::Key_Up, Qt::Key_Left}, "fl", 300, "s", 0},
        {"Wendal", {Qt::Key_Down, Qt::Key_Right}, "ib", 300, "s", 0},
        {"Pimlo", {Qt::Key_Up}, "{TURNS[1][255][2]}", 120, kPimloStop, 0.12},
        {"Pimlo", {Qt::Key_D}, "{TURNS[4][255][2]}", 120, kPimloStop, 0.12},
        // Four directions only: the key pressed last drives.
        {"Pimlo", {Qt::Key_Up, Qt::Key_Left}, "{TURNS[3][255][2]}", 120, kPimloStop, 0.12},
        {"Quillet", {Qt::Key_Left}, R"({"N":102,"D1":1})", 100, kQuilletStop, 0.12},
        {"Quillet", {Qt::Key_Down, Qt::Key_Right}, R"({"N":102,"D1":2})", 100, kQuilletStop, 0.12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.model + " " + c.drive).toStdString());
        ASSERT_NE(openRemote(c.model), nullptr);
        writes.clear();
        hold(c.keys, 1.0);
        const QList<qint64> at = timesOf(c.drive);
        ASSERT_GE(at.size(), 2) << texts().join(" ").toStdString();
        // The first text comes after one pace (a repeating timer starts in the next frame), as
        // from a knob pushed at once.
        EXPECT_GE(at.first() - pressedAt, c.every);
        EXPECT_LE(at.first() - pressedAt, c.every + 32);
        // Each gap is the pace give or take a frame; a repeating timer keeps its own schedule,
        // so on average it is the pace, while a drag tick waits for the frame after it.
        for (qint64 gap : gaps(c.drive)) {
            EXPECT_GE(gap, c.every - 16);
            EXPECT_LE(gap, c.every + 16);
        }
        const double mean = double(at.last() - at.first()) / double(at.size() - 1);
        EXPECT_GE(mean, c.every - 2);
        EXPECT_LE(mean, c.every + 16);
        // Nothing but the drive text while held, then the release text once, on time.
        const QStringList all = texts();
        EXPECT_EQ(all.count(c.drive) + 1, all.size()) << all.join(" ").toStdString();
        EXPECT_EQ(all.last(), c.release);
        ASSERT_EQ(timesOf(c.release).size(), 1);
        const qint64 late = timesOf(c.release).first() - releasedAt;
        EXPECT_GE(late, qint64(c.releaseAfter * 1000));
        EXPECT_LE(late, qint64(c.releaseAfter * 1000) + 16);
    }
}

TEST_F(RemoteKeysTest, TheGosmerPadIsPressedOncePerKey) {
    ASSERT_NE(open("Gosmer", true), nullptr);
    const struct {
        int key;
        QString text;
    } cases[] = {{Qt::Key_Up, "f"}, {Qt::Key_W, "f"}, {Qt::Key_Down, "b"}, {Qt::Key_A, "l"}, {Qt::Key_Right, "i"}};
    for (const auto& c : cases) {
        writes.clear();
        app().keyDown(c.key);
        stepSeconds(0.5);
        // The keyboard's own repeats add nothing.
        app().keyUp(c.key, Qt::NoModifier);
        app().keyDown(c.key, Qt::NoModifier, true);
        stepSeconds(0.5);
        app().keyUp(c.key);
        stepSeconds(0.5);
        EXPECT_EQ(texts(), QStringList({c.text})) << c.key;
    }
}

TEST_F(RemoteKeysTest, RepeatsOfAHeldKeyNeitherLetGoNorSendMore) {
    ASSERT_NE(open("Wendal", true), nullptr);
    app().keyDown(Qt::Key_Up);
    for (int i = 0; i < 20; ++i) {
        step(2);
        // What a held key gives: a release and a press, both marked as repeats.
        KeyPress up;
        up.key = Qt::Key_Up;
        up.release = true;
        up.autoRepeat = true;
        app().stage()->keys().key(up);
        up.release = false;
        app().stage()->keys().key(up);
    }
    EXPECT_FALSE(texts().contains("s"));
    EXPECT_EQ(texts().count("f"), 2);  // at 300 and 600 ms of the 640 held
    app().keyUp(Qt::Key_Up);
    EXPECT_EQ(texts().last(), "s");
}

TEST_F(RemoteKeysTest, TabReachesTheModeButtonsInReadingOrderAndEnterPressesThem) {
    const struct {
        QString model;
        QStringList order;
    } cases[] = {
        {"Tarvik", {"button: Back", "joystick: Joystick", "button: Avoid", "button: Tracking", "button: Stop"}},
        {"Wendal", {"button: Back", "joystick: Joystick", "button: Avoid", "button: Follow", "button: Follow 2",
                    "button: Up", "button: Stay", "button: Down", "button: Dimmer", "button: Light mode",
                    "button: Brighter"}},
        {"Pimlo", {"button: Back", "joystick: Joystick", "button: Tilt", "button: Stop", "button: Threshold",
                   "button: Horn", "button: Avoid", "button: Tracking", "button: Follow", "button: Explore"}},
        {"Gosmer", {"button: Back", "button: Forward", "button: Left", "button: Stop", "button: Right",
                    "button: Backward", "button: Servos", "button: Louder", "button: Quieter", "button: Dance",
                    "button: Sing", "button: Avoid", "button: Follow"}},
        {"Quillet", {"button: Back", "joystick: Joystick", "button: Avoid", "button: Tracking", "button: Follow",
                     "button: Lights", "button: Stop", "button: Threshold"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        ASSERT_NE(openRemote(c.model), nullptr);
        EXPECT_EQ(tabOrder(), c.order);
    }
    // On the last, Enter on a mode button sends its command.
    writes.clear();
    ASSERT_TRUE(tabTo("button: Follow"));
    key(Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList({R"({"N":101,"D1":3})"}));
}

TEST_F(RemoteKeysTest, ArrowsSetTheThresholdInThePanelAndEscapeClosesItThenGoesBack) {
    auto* pimlo = open<PimloJoyStick>("Pimlo", true);
    ASSERT_NE(pimlo, nullptr);
    ASSERT_TRUE(tabTo("button: Threshold"));
    key(Qt::Key_Return);
    auto* slider = qobject_cast<Slider*>(pimlo->part("slider"));
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->isVisible());
    EXPECT_EQ(focusedText(), "slider: Threshold");
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_EQ(slider->value(), 4);
    writes.clear();
    key(Qt::Key_Escape);
    EXPECT_FALSE(pimlo->part("sliderPanel")->isVisible());
    EXPECT_EQ(texts(), QStringList({"{Tvalue[200]}"}));
    key(Qt::Key_Escape);
    stepSeconds(0.6);
    EXPECT_EQ(QString(app().activeScene()->metaObject()->className()), "FunMenu");
}

TEST_F(RemoteKeysTest, WithoutARobotAHeldKeyAsksToConnectAndLetsTheKnobGo) {
    RemoteScreen* screen = open("Tarvik", false);
    ASSERT_NE(screen, nullptr);
    key(Qt::Key_Escape);  // the prompt on entry: Cancel
    ASSERT_FALSE(promptShown());
    app().keyDown(Qt::Key_Up);
    stepSeconds(0.5);
    EXPECT_TRUE(promptShown());
    // The prompt has the keys now: the knob is home and nothing drives on behind it.
    EXPECT_FALSE(screen->joyStick()->keyHeld());
    EXPECT_EQ(screen->joyStick()->stick()->pos(), screen->joyStick()->centre());
    app().keyUp(Qt::Key_Up);
    EXPECT_TRUE(writes.empty());
    key(Qt::Key_Escape);
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(scope(), screen->focusScope());
}

TEST_F(RemoteKeysTest, TheQuilletLightsArePickedOnThePictureWithArrowsAndEnter) {
    auto* quillet = open<QuilletJoyStick>("Quillet", true);
    ASSERT_NE(quillet, nullptr);
    ASSERT_TRUE(tabTo("button: Lights"));
    key(Qt::Key_Return);
    QuilletLightDialog* dialog = quillet->lightDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(focusedText(), "slider: Color");
    // From the middle, far to the left: the point stops at the picture's edge.
    for (int i = 0; i < 20; ++i) key(Qt::Key_Left);
    key(Qt::Key_Up);
    const QRectF picture = dialog->picture()->parentItem()->mapRectToScene(dialog->picture()->bounds());
    EXPECT_NEAR(dialog->pickerPoint().x(), picture.left(), 0.5);
    writes.clear();
    key(Qt::Key_Return);
    const QColor picked = dialog->colourAt(dialog->pickerPoint());
    EXPECT_EQ(dialog->swatchColour(), picked);
    EXPECT_EQ(texts(), QStringList({QuilletCommands::light(picked)}));
    // Tab goes on to the dimmer and brighter buttons; Escape closes the dialog.
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedText(), "button: " + Translator::map("Dimmer"));
    key(Qt::Key_Escape);
    EXPECT_EQ(scope(), quillet->focusScope());
}
