/*
 * Checks the function menu by touch: which cards a model gets, what a tap on them opens, where
 * Back leads, when the Tarvik tip appears and how the connect button follows the link. A test
 * opens the menu for a model, clears the tip if it is in the way, taps, and reads the active
 * scene, the carousel or the stored preference. A new scene is active at once while it still
 * slides in, so its x tells the side it comes from, and later taps wait for the slide to end.
 */
#include "AppTest.h"
#include "CardTouches.h"
#include "screens/menus/CardCarousel.h"
#include "screens/menus/FunMenu.h"
#include "screens/menus/Menu.h"
#include "base/AppSettings.h"
#include "base/FirstRunMarker.h"
#include "base/PreferenceStore.h"
#include "display/stage/MovieClip.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "text/Translator.h"


class FunMenuTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
    }
    // Shows the function menu of `model` as the device menu would, and lets it settle.
    FunMenu* open(const QString& model) {
        // The cast gives null when the scene that opened is not a FunMenu, which the callers that
        // assert on the result report as a failure.
        return qobject_cast<FunMenu*>(app().openScene(model, "FunMenu"));
    }
    // Can be called after any model, as it does nothing without a box. It closes the Tarvik tip
    // unticked, so the tip returns at the next opening and has to be dismissed again.
    void dismissTip() {
        if (Notify::getInstance().isShown()) app().tap(Notify::getInstance().okButton());
    }
    QString sceneClass() const { return app_->activeScene()->metaObject()->className(); }
};

TEST_F(FunMenuTest, EachModelShowsItsFunctionsWithItsPictures) {
    // Wendal and Gosmer have no program card, so their DIY card sits at page 1 where the other
    // models have it at page 2.
    const struct {
        QString model;
        QStringList cards;
    } cases[] = {
        {"Tarvik", {"FunCardRemote", "FunCardProgram", "FunCardDiy"}},
        {"Wendal", {"FunCardRemote", "FunCardDiy"}},
        {"Pimlo", {"FunCardRemote", "FunCardProgram", "FunCardDiy"}},
        {"Gosmer", {"FunCardRemote", "FunCardDiy"}},
        {"Quillet", {"FunCardRemote", "FunCardProgram", "FunCardDiy"}},
    };
    const QHash<QString, QString> labels{{"FunCardRemote", "Rocker Control"},
                                         {"FunCardProgram", "Program"},
                                         {"FunCardDiy", "DIY Control"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model.toStdString());
        FunMenu* fun = open(c.model);
        ASSERT_NE(fun, nullptr);
        dismissTip();
        CardCarousel* carousel = fun->carousel();
        // Must be an assertion that stops the test: the loop below uses the same index for the
        // expected names and the carousel's cards.
        ASSERT_EQ(carousel->count(), c.cards.size());
        for (int i = 0; i < c.cards.size(); ++i) {
            Node* card = carousel->cardAt(i);
            EXPECT_EQ(card->name(), c.cards[i]);
            auto* label = qobject_cast<TextField*>(card->getChildByName("label"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), Translator::map(labels[c.cards[i]]));
            auto* picture = qobject_cast<MovieClip*>(card->getChildByName("mc"));
            ASSERT_NE(picture, nullptr);
            // The picture clip has a frame label per model, so the label it stands on tells whose
            // picture is shown.
            EXPECT_EQ(picture->currentLabel(), c.model);
            // The centred card has the full scale and its neighbours are 0.1 smaller; a fresh menu
            // is centred on card 0.
            EXPECT_DOUBLE_EQ(card->scaleX(), i == 0 ? Globals::scale : Globals::scale - 0.1);
        }
        EXPECT_EQ(carousel->currentPage(), 0) << "starts on the remote-control card";
    }
}

TEST_F(FunMenuTest, TheCentredCardOpensItsFunctionAndAnotherCardIsScrolledTo) {
    const struct {
        QString model;
        int page;
        QString scene;
    } cases[] = {
        {"Tarvik", 0, "RemoteControl"}, {"Tarvik", 1, "CodingScreen"}, {"Tarvik", 2, "DiyControl"},
        {"Wendal", 1, "DiyControl"},    {"Gosmer", 1, "DiyControl"},   {"Quillet", 1, "CodingScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.model).arg(c.page).toStdString());
        FunMenu* fun = open(c.model);
        ASSERT_NE(fun, nullptr);
        dismissTip();
        CardCarousel* carousel = fun->carousel();
        if (c.page != 0) {
            // Goes to the card before the target, since cards further off are not reachable by a
            // finger. For page 2 it taps card 1 first; for page 1 the goal is page 0, already
            // centred, and it taps nothing.
            tapCardsUntilCentred(app(), carousel, c.page - 1);
            app().tap(visiblePointOf(carousel->cardAt(c.page)));
            // The page number changes with the tap itself, ahead of the scrolling; the wait below
            // lets the card reach the middle before it is tapped again.
            EXPECT_EQ(carousel->currentPage(), c.page);
            EXPECT_EQ(app().activeScene(), fun) << "the first tap only scrolls";
            stepSeconds(0.4);
        }
        app().tap(visiblePointOf(carousel->cardAt(c.page)));
        EXPECT_EQ(sceneClass(), c.scene);
        // Read straight after the tap, before any time is stepped: the new scene still stands two
        // screen widths to the right.
        EXPECT_DOUBLE_EQ(app().activeScene()->x(), 2 * Globals::ScreenWidth);
        // Lets the slide finish before the next row opens its menu.
        stepSeconds(0.6);
    }
}

TEST_F(FunMenuTest, BackReturnsToTheDeviceMenuFromTheLeft) {
    FunMenu* fun = open("Wendal");
    app().tap(fun->backButton());
    EXPECT_EQ(sceneClass(), "Menu");
    // Going back enters from the other side, one screen width to the left, and is likewise read
    // before the slide moves.
    EXPECT_DOUBLE_EQ(app().activeScene()->x(), -Globals::ScreenWidth);
}

TEST_F(FunMenuTest, TarvikTipComesBackUntilTickedAndOnlyForTheTarvik) {
    PreferenceStore& brivel = PreferenceStore::open("brivel");
    // The test needs a store without this key; a value left from before would decide whether the
    // tip shows.
    ASSERT_FALSE(brivel.contains("tarvikTip"));

    open("Pimlo");
    EXPECT_FALSE(Notify::getInstance().isShown());
    // Opening another model must not even create the key, so the Tarvik's first showing still
    // finds it missing.
    EXPECT_FALSE(brivel.contains("tarvikTip"));

    open("Tarvik");
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), FunMenu::tarvikTipText());
    EXPECT_TRUE(Notify::getInstance().messageText().contains(AppSettings::makerWebsite()));
    EXPECT_TRUE(Notify::getInstance().toggleShown());
    EXPECT_FALSE(Notify::getInstance().cancelShown());
    // The stored value means "show it again": showing the tip writes true, and ticking the box
    // turns it to false.
    EXPECT_TRUE(brivel.value("tarvikTip").toBool());
    app().tap(Notify::getInstance().okButton());  // closed without ticking

    open("Tarvik");
    ASSERT_TRUE(Notify::getInstance().isShown()) << "closed without ticking: shown again";
    // Ticking and unticking leaves the last state; ticked at OK means never again.
    app().tap(Notify::getInstance().checkButton());
    EXPECT_FALSE(brivel.value("tarvikTip").toBool());
    app().tap(Notify::getInstance().checkButton());
    EXPECT_TRUE(brivel.value("tarvikTip").toBool());
    // The third tap decides: the value goes from true to false, true and false again, so the box
    // is ticked when OK closes it.
    app().tap(Notify::getInstance().checkButton());
    app().tap(Notify::getInstance().okButton());
    EXPECT_FALSE(brivel.value("tarvikTip").toBool());

    open("Tarvik");
    EXPECT_FALSE(Notify::getInstance().isShown());
}

TEST_F(FunMenuTest, ConnectButtonFollowsTheLinkEventsAndStartsFromTheLinkState) {
    FunMenu* fun = open("Gosmer");
    EXPECT_EQ(fun->connectButton()->currentFrame(), 0);
    // The events are sent by hand on the global dispatcher, without any robot, so the button is
    // seen to react to the event alone.
    Globals::dispatcher.dispatchEventWith(Root::BLUET_CONNECTED);
    EXPECT_EQ(fun->connectButton()->currentFrame(), 1);
    Globals::dispatcher.dispatchEventWith(Root::BLE_DISCONNECT);
    EXPECT_EQ(fun->connectButton()->currentFrame(), 0);

    Globals::bleIsConnect = true;  // as when coming back from a function with a robot connected
    // No event is sent this time. The new menu has to take its first frame from the flag, or it
    // would offer to connect while a robot is connected.
    FunMenu* again = open("Gosmer");
    EXPECT_EQ(again->connectButton()->currentFrame(), 1);
    // The flag is global and would otherwise stay on after this test.
    Globals::bleIsConnect = false;
}

TEST_F(FunMenuTest, ConnectButtonOpensTheOverlayWhileNoRobotIsConnected) {
    FunMenu* fun = open("Quillet");
    // Shows that no overlay was up before, so the one found below comes from the tap.
    ASSERT_EQ(app().root()->connectionOverlay(), nullptr);
    app().tap(fun->connectButton());
    EXPECT_NE(app().root()->connectionOverlay(), nullptr);
}

TEST_F(FunMenuTest, TheCodingScreenHasAWayBackToTheFunctionMenu) {
    ASSERT_NE(open(Globals::tarvik), nullptr);
    dismissTip();
    // Goes to the coding screen directly through the root, so this test does not depend on the
    // carousel.
    app().root()->showScene("CodingScreen", "left");
    stepSeconds(0.6);
    Scene* coding = app().activeScene();
    ASSERT_STREQ(coding->metaObject()->className(), "CodingScreen");
    // the link is down: the screen asks to connect first
    if (Notify::canShow() && Notify::getInstance().isShown()) app().tap(Notify::getInstance().cancelButton());
    // Looked up by its child name; a missing or renamed button gives null and stops the test
    // before the tap.
    auto* back = qobject_cast<Button*>(coding->getChildByName("backBtn"));
    ASSERT_NE(back, nullptr);
    app().tap(back);
    stepSeconds(0.6);
    EXPECT_NE(qobject_cast<FunMenu*>(app().activeScene()), nullptr);
}
