/*
 * Drives scene changes in a running app through Root: scenes are registered under a name, shown
 * with a slide, and watched while the test steps the clock. The probe scenes report their disposal
 * to counters that live outside them, so the counts can be read after the scenes are gone.
 * Connection and overlay events enter through the global dispatcher, while navigation events start
 * at a scene and bubble up. Results are read from the active scene, its position and the order of
 * Root's children.
 */
#include "AppTest.h"
#include "screens/connection/BleConnecting.h"
#include "display/blocks/BlockMenu.h"
#include "screens/menus/Menu.h"
#include "base/FrameClock.h"
#include "display/Globals.h"
#include "app/Root.h"
#include "display/Scene.h"
#include "display/stage/Quad.h"
#include "display/ui/Button.h"

namespace {
// A scene that counts what happens to it.
struct Probe {
    int disposed = 0;
    int events = 0;
};

// The Probe is borrowed, not owned, and must outlive the scene because dispose() writes to it.
class ProbeScene : public Scene {
public:
    explicit ProbeScene(Probe* probe) : probe_(probe) {
        addEventListener("poke", [this](Event&) { ++probe_->events; });
    }
    void dispose() override {
        // The flag is tested before the base class runs, so only the call that finds the scene not
        // yet disposed is counted.
        if (!disposed()) ++probe_->disposed;
        Scene::dispose();
    }

private:
    Probe* probe_;
};

// A scene with one button at a fixed place, counting its taps.
class ButtonScene : public Scene {
public:
    // Also read by the test, which taps the centre, (240, 140), of the button's resting place.
    static constexpr QRectF kButton{200, 100, 80, 80};
    explicit ButtonScene(int* taps) {
        auto* b = new Button(new Quad(kButton.width(), kButton.height(), Qt::red), nullptr, nullptr, this);
        b->setXY(kButton.x(), kButton.y());
        b->addEventListener(Button::TRIGGERED, [taps](Event&) { ++*taps; });
    }
};

// Differs from ProbeScene only in the declared property, which can be found by name through the
// meta-object. Q_OBJECT in a .cpp file needs the .moc include further down.
class ConnectedProbe : public ProbeScene {
    Q_OBJECT
    Q_PROPERTY(bool haveConnect MEMBER haveConnect)
public:
    using ProbeScene::ProbeScene;
    bool haveConnect = true;
};
}  // namespace

class RootTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        probes.clear();
        // The factories registered below keep plain pointers to these counters. Holding each one
        // in a unique_ptr keeps its address fixed while the vector grows.
        for (int i = 0; i < 6; ++i) probes.push_back(std::make_unique<Probe>());
        for (int i = 0; i < 6; ++i)
            Root::registerScene(QString("Probe%1").arg(i), [p = probes[i].get()] { return new ProbeScene(p); });
        // Shares its counter with "Probe5", so a test that showed both scenes could not tell their
        // disposals apart.
        Root::registerScene("Connected", [this] { return new ConnectedProbe(probes[5].get()); });
    }
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(RootTest, FirstSceneIsTheDeviceMenuShownWithoutASlide) {
    Scene* first = app().activeScene();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(qobject_cast<Menu*>(first));
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(app().root()->oldScene(), nullptr);
    // The block-menu overlay was added right after the first scene, hidden.
    ASSERT_NE(app().root()->blockMenu(), nullptr);
    EXPECT_FALSE(app().root()->blockMenu()->isVisible());
    EXPECT_EQ(app().root()->getChildIndex(app().root()->blockMenu()), app().root()->getChildIndex(first) + 1);
}

// Only "left" comes in from the right, starting two screen widths away. Any other direction, even
// an empty or unknown one, starts one width to the left. Each row shows a different probe scene,
// and all must rest at 0 within half a second and one frame.
TEST_F(RootTest, SlideStartsFromTheSideOfTheDirection) {
    const qreal w = Globals::ScreenWidth;
    const struct {
        QString direction;
        qreal start;
    } cases[] = {{"left", 2 * w}, {"right", -w}, {"", -w}, {"up", -w}};
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction.toStdString());
        app().root()->showScene(QString("Probe%1").arg(i++), c.direction);
        Scene* s = app().activeScene();
        EXPECT_DOUBLE_EQ(s->x(), c.start);
        AppDriver::step(1);
        EXPECT_GT(std::abs(c.start - s->x()), 0);  // moving already
        AppDriver::stepSeconds(0.5);
        EXPECT_DOUBLE_EQ(s->x(), 0);
    }
}

// Slides overlap here, and each old scene waits for the slide of its own successor. Counted from
// the showing of Probe1, Probe2 follows at 0.3 s. At 0.55 s the first slide is over and Probe0
// goes, while Probe2 is only 0.25 s into its slide. At 0.85 s that one is over too and Probe1
// goes.
TEST_F(RootTest, ReplacedSceneIsDisposedOnceAfterItsSuccessorsSlide) {
    app().root()->showScene("Probe0", "left");
    AppDriver::stepSeconds(0.6);
    Scene* first = app().activeScene();
    app().root()->showScene("Probe1", "left");
    EXPECT_EQ(app().root()->oldScene(), first);
    AppDriver::stepSeconds(0.3);
    EXPECT_EQ(probes[0]->disposed, 0) << "still visible under the sliding scene";
    // A second change while the slide runs.
    app().root()->showScene("Probe2", "right");
    AppDriver::stepSeconds(0.25);
    EXPECT_EQ(probes[0]->disposed, 1);  // its successor's slide has ended
    EXPECT_EQ(probes[1]->disposed, 0);
    AppDriver::stepSeconds(0.3);
    EXPECT_EQ(probes[1]->disposed, 1);
    // Waits well past both slides to catch a late disposal of the scene still on show.
    AppDriver::stepSeconds(2);
    EXPECT_EQ(probes[0]->disposed, 1);
    EXPECT_EQ(probes[1]->disposed, 1);
    EXPECT_EQ(probes[2]->disposed, 0);
    EXPECT_EQ(app().root()->numChildren(), 2) << "one scene and the block menu";
}

TEST_F(RootTest, NavigationEventsBubbleFromTheSceneToRoot) {
    Scene* menu = app().activeScene();
    // The event's data becomes the slide direction, which is why the new scene starts at twice the
    // screen width.
    menu->dispatchEventWith(Menu::SHOW_FUN, true, "left");
    Scene* fun = app().activeScene();
    ASSERT_NE(fun, menu);
    EXPECT_STREQ(fun->metaObject()->className(), "FunMenu");
    EXPECT_DOUBLE_EQ(fun->x(), 2 * Globals::ScreenWidth);
    AppDriver::stepSeconds(0.6);
    EXPECT_EQ(app().root()->numChildren(), 2);
}

TEST_F(RootTest, InvalidSceneKindChangesNothing) {
    Scene* before = app().activeScene();
    app().root()->showScene("NoSuchScene", "left");
    EXPECT_EQ(app().activeScene(), before);
}

TEST_F(RootTest, ConnectionEventsReachOnlyScenesThatDeclareHaveConnect) {
    app().root()->showScene("Probe0", "left");
    AppDriver::stepSeconds(0.6);
    int plain = 0;
    app().activeScene()->addEventListener(Root::BLUET_CONNECTED, [&](Event&) { ++plain; });
    // The event is sent to the global dispatcher and not to the scene, so a listener on the scene
    // hears it only if Root passes it on.
    Globals::dispatcher.dispatchEventWith(Root::BLUET_CONNECTED);
    EXPECT_EQ(plain, 0);

    app().root()->showScene("Connected", "left");
    AppDriver::stepSeconds(0.6);
    QStringList seen;
    for (const QString& type : {Root::BLUET_CONNECTED, Root::BLE_DISCONNECT})
        app().activeScene()->addEventListener(type, [&seen, type](Event& e) {
            // The type is captured by value because the listener runs after the loop, when the
            // list it came from no longer exists. The passed-on event must not bubble, so it stays
            // with the scene instead of climbing to Root.
            seen << type;
            EXPECT_FALSE(e.bubbles);
        });
    Globals::dispatcher.dispatchEventWith(Root::BLUET_CONNECTED);
    Globals::dispatcher.dispatchEventWith(Root::BLE_DISCONNECT);
    EXPECT_EQ(seen, QStringList({Root::BLUET_CONNECTED, Root::BLE_DISCONNECT}));
}

TEST_F(RootTest, ConnectionOverlayOpensOnTopAndHideWithoutOneDoesNothing) {
    Globals::dispatcher.dispatchEventWith(Root::HIDE_CONNECTING);  // nothing to hide
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);

    Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);
    BleConnecting* overlay = app().root()->connectionOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(app().root()->getChildIndex(overlay), app().root()->numChildren() - 1);
    Globals::dispatcher.dispatchEventWith(Root::SHOW_CONNECTING);  // one at a time
    EXPECT_EQ(app().root()->connectionOverlay(), overlay);

    Globals::dispatcher.dispatchEventWith(Root::HIDE_CONNECTING);
    EXPECT_EQ(app().root()->connectionOverlay(), nullptr);
    // connectionOverlay() is null at once, but the children are counted only after pending
    // deletions have been carried out.
    AppDriver::flushDeletes();
    EXPECT_EQ(app().root()->numChildren(), 2);
}

TEST_F(RootTest, BlockMenuComesToTheFrontAboveALaterScene) {
    app().root()->showScene("CodingScreen", "left");
    AppDriver::stepSeconds(0.6);
    // The screen was added after the block menu and so lies above it until this event moves the
    // menu to the last child position, which is the front.
    Globals::dispatcher.dispatchEventWith(Root::SHOW_BLOCKMENU);
    BlockMenu* menu = app().root()->blockMenu();
    EXPECT_EQ(app().root()->getChildIndex(menu), app().root()->numChildren() - 1);
}

TEST_F(RootTest, ResizeStoresTheNewStageSizeOnTheActiveScene) {
    // The sizes given are in pixels and the scene stores them divided by the scale: 1500 / 2 = 750
    // and 800 / 2 = 400.
    app().root()->onResize(1500, 800);  // content scale 2 on this phone
    EXPECT_DOUBLE_EQ(app().activeScene()->sceneWidth(), 750);
    EXPECT_DOUBLE_EQ(app().activeScene()->sceneHeight(), 400);
}

#include "RootTest.moc"

// A tap on a control of a scene that is still sliding in is not lost: it is taken, once, where
// the control comes to rest, however early in the slide the finger came.
TEST_F(RootTest, ATapDuringTheSlideReachesTheIncomingSceneOnceItRests) {
    int taps = 0;
    Root::registerScene("Buttons", [&taps] { return new ButtonScene(&taps); });
    // Covers a finger coming down right at the start, early, and well into the slide.
    for (int framesIn : {1, 5, 20}) {
        SCOPED_TRACE(framesIn);
        taps = 0;
        // Going through another scene first gives each round a new button scene that has to slide
        // in again.
        app().root()->showScene("Probe0", "left");
        AppDriver::stepSeconds(0.6);
        app().root()->showScene("Buttons", "left");
        AppDriver::step(framesIn);
        ASSERT_NE(app().activeScene()->x(), 0) << "still sliding";
        // The tap lands where the button will be, not where it is at this moment.
        app().tap(ButtonScene::kButton.center());
        EXPECT_EQ(taps, 0) << "taken before the button came to rest";
        AppDriver::stepSeconds(0.6);
        EXPECT_EQ(taps, 1);
        app().tap(ButtonScene::kButton.center());
        EXPECT_EQ(taps, 2) << "touches after the slide go at once";
    }
}
