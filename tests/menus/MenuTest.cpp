/*
 * Drives the home menu of a running app with simulated taps and drags, then reads the outcome from
 * the active scene, the shared Globals, the translator, the stored preferences and the help note.
 * A test first sets what the app reads at its start, such as the device locale, then starts it and
 * steps the time on until animations have finished. Checks placed right after a tap, with no step
 * between, cover what must happen at once. The language tests extend the menu fixture, so they
 * start and clean up the same way.
 */
#include <QDir>
#include <QFile>

#include "AppTest.h"
#include "CardTouches.h"
#include "screens/menus/CardCarousel.h"
#include "screens/menus/FunMenu.h"
#include "screens/menus/Menu.h"
#include "base/AppSettings.h"
#include "base/FirstRunMarker.h"
#include "base/Platform.h"
#include "base/PreferenceStore.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "display/ui/ScrollContainer.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "text/Translator.h"

class MenuTest : public AppTest {
protected:
    void TearDown() override {
        // The locale is set through a static call and is not tied to the fixture's life, so it is
        // cleared here to keep one test's language from reaching the next.
        Platform::setDeviceLocaleName({});
        AppTest::TearDown();
    }
    // Starts the app and lets the first shrink of the cards finish. Unless it is to be a first
    // run, the app starts past it, so that no help note covers the menu.
    void start(bool firstRun = false) {
        // Has to come before startApp(), because the note of a first run is shown during the
        // start.
        app().setFirstRun(firstRun);
        startApp();
        stepSeconds(0.3);
    }
    // Starts again on the same storage, as the next launch would.
    void restart() {
        // The running app is stopped before the state is reset. Passing true does not force a
        // first run: it leaves the decision to the marker file, so a restart with the marker in
        // place shows no note.
        app().stop();
        AppDriver::resetState();
        start(true);
    }
    // Null as soon as another scene is active, for instance after a card was opened. The helpers
    // below use the result unchecked, so call them only while the menu is showing.
    Menu* menu() { return qobject_cast<Menu*>(app().activeScene()); }
    CardCarousel* carousel() { return menu()->carousel(); }
    // A negative dx pulls the cards to the left and brings up the next page, a positive one goes
    // back. The drag starts on the current card, and the second that follows lets the page and the
    // card sizes settle.
    void swipe(qreal dx) {
        const QPointF c = visiblePointOf(carousel()->cardAt(carousel()->currentPage()));
        app().drag(c, c + QPointF(dx, 0));
        stepSeconds(1);
    }
    // Aims at a part of the card that is on the screen, since a neighbour of the current card may
    // be partly outside it.
    void tapCard(int index) { app().tap(visiblePointOf(carousel()->cardAt(index))); }
    // Sorted by name, so that two listings taken at different times can be compared directly.
    QStringList preferenceFiles() const {
        return QDir(Platform::privateStorageDir() + "/Preferences").entryList(QDir::Files, QDir::Name);
    }
};

TEST_F(MenuTest, CardsShowTheOfferedModelsInOrderWithOnlyTheFirstAtFullSize) {
    start();
    ASSERT_NE(menu(), nullptr);
    ASSERT_EQ(carousel()->count(), 5);
    const QStringList expected{"Tarvik", "Pimlo", "Wendal", "Gosmer", "Quillet"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Node* card = carousel()->cardAt(i);
        EXPECT_EQ(card->name(), expected[i]);
        auto* label = qobject_cast<TextField*>(card->getChildByName("label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), expected[i]) << "model names are not translated";
        EXPECT_DOUBLE_EQ(card->scaleX(), i == 0 ? Globals::scale : Globals::scale - 0.1);
    }
    EXPECT_EQ(carousel()->currentPage(), 0);
    // The current card sits in the middle of the screen.
    EXPECT_NEAR(AppDriver::centreOf(carousel()->cardAt(0)).x(), Globals::ScreenWidth / 2, 1);
}

TEST_F(MenuTest, ATouchThatTravelsTenUnitsIsASwipeAndOpensNothing) {
    // The limit lies between 9 and 10 units and is the same in both directions: 9 and -9 still
    // count as a tap and open the model, 10 and -10 already count as a swipe.
    const struct {
        qreal travel;
        bool opens;
    } cases[] = {{0, true}, {9, true}, {-9, true}, {10, false}, {-10, false}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.travel);
        start();
        const QPointF p = visiblePointOf(carousel()->cardAt(0));
        app().drag(p, p + QPointF(c.travel, 0), 4);
        if (c.opens) {
            EXPECT_EQ(Globals::currentDevive, "Tarvik");
            EXPECT_TRUE(qobject_cast<FunMenu*>(app().activeScene()));
        } else {
            EXPECT_TRUE(Globals::currentDevive.isEmpty());
            EXPECT_TRUE(qobject_cast<Menu*>(app().activeScene()));
        }
        // A case that opens a card leaves the function menu active and a model chosen, so each
        // case gets an app of its own.
        app().stop();
        AppDriver::resetState();
    }
}

// The first tap only selects: the page and position change at once, while the model stays unset
// and the menu stays active. The sizes follow over time, hence the half second before they are
// checked.
TEST_F(MenuTest, TappingACardOffCentreBringsItToTheMiddleAndASecondTapOpensIt) {
    start();
    tapCard(1);
    EXPECT_EQ(carousel()->currentPage(), 1) << "at once, without animation";
    EXPECT_NEAR(AppDriver::centreOf(carousel()->cardAt(1)).x(), Globals::ScreenWidth / 2, 1);
    EXPECT_TRUE(qobject_cast<Menu*>(app().activeScene()));
    EXPECT_TRUE(Globals::currentDevive.isEmpty());
    stepSeconds(0.5);
    EXPECT_DOUBLE_EQ(carousel()->cardAt(1)->scaleX(), Globals::scale);
    EXPECT_DOUBLE_EQ(carousel()->cardAt(0)->scaleX(), Globals::scale - 0.1);

    tapCard(1);
    EXPECT_EQ(Globals::currentDevive, "Pimlo");
    Scene* fun = app().activeScene();
    ASSERT_TRUE(qobject_cast<FunMenu*>(fun));
    // Read straight after the tap with no time stepped, so the scene is still at the starting
    // point of its slide.
    EXPECT_DOUBLE_EQ(fun->x(), 2 * Globals::ScreenWidth) << "slides in from the right";
}

// Goes through all five pages and back, one swipe per page. The page is asserted after each swipe,
// so a missed one ends the test there instead of upsetting the later checks.
TEST_F(MenuTest, AfterScrollingToQuilletAndBackOnlyTheCentredCardIsFullSize) {
    start();
    for (int page = 1; page <= 4; ++page) {
        swipe(-160);
        ASSERT_EQ(carousel()->currentPage(), page);
    }
    EXPECT_EQ(carousel()->cardAt(4)->name(), "Quillet");
    for (int page = 3; page >= 0; --page) {
        swipe(160);
        ASSERT_EQ(carousel()->currentPage(), page);
    }
    // Looks at all cards, not just the last two involved, to catch one left enlarged or half
    // shrunk on the way.
    for (int i = 0; i < carousel()->count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(carousel()->cardAt(i)->scaleX(), i == 0 ? Globals::scale : Globals::scale - 0.1);
    }
}

// Three launches on one storage: the first writes the marker and shows the note, the second finds
// the marker and shows none, the third runs after the marker was deleted and shows the note again.
TEST_F(MenuTest, FirstStartInGermanShowsTheHelpNoteOnceAndDeletingTheMarkerBringsItBack) {
    Platform::setDeviceLocaleName("de_DE");
    start(true);
    EXPECT_EQ(Translator::currentLang, "de");
    ASSERT_TRUE(Notify::getInstance().isShown());
    EXPECT_FALSE(Notify::getInstance().isWarning());
    EXPECT_FALSE(Notify::getInstance().cancelShown());
    const QString note = Notify::getInstance().messageText();
    EXPECT_EQ(note, Menu::helpText());
    // The comparison with helpText() would also hold if both were in English, so the English
    // opening is ruled out separately.
    EXPECT_FALSE(note.startsWith("If you find")) << "in German";
    EXPECT_TRUE(note.endsWith(" \n " + AppSettings::makerWebsite()));

    QFile marker(FirstRunMarker::path());
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(marker.readAll(), QByteArray("0.1.10")) << "the version, no line end";
    marker.close();

    restart();
    EXPECT_FALSE(Notify::getInstance().isShown());

    // Deleting the marker makes the next start a first run, and changes no preference.
    const QStringList files = preferenceFiles();
    // Taken before the marker goes, to be compared after the restart: neither the set of
    // preference files nor the saved language may change.
    const QString lang = PreferenceStore::open("BrivelTool").value("lang").toString();
    ASSERT_TRUE(QFile::remove(FirstRunMarker::path()));
    restart();
    EXPECT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), Menu::helpText());
    EXPECT_EQ(preferenceFiles(), files);
    EXPECT_EQ(PreferenceStore::open("BrivelTool").value("lang").toString(), lang);
    EXPECT_EQ(Translator::currentLang, "de");
}

TEST_F(MenuTest, HelpButtonShowsTheNote) {
    start();
    // Makes sure that the note seen below comes from the button and was not already there from the
    // start.
    ASSERT_FALSE(Notify::getInstance().isShown());
    app().tap(menu()->helpButton());
    EXPECT_TRUE(Notify::getInstance().isShown());
    EXPECT_EQ(Notify::getInstance().messageText(), Menu::helpText());
}

class LanguagePanelTest : public MenuTest {
protected:
    // Starts on a device set to `locale`, with the first run over (no help note over the panel).
    void startIn(const QString& locale) {
        // Must precede start(), as the app picks its language from the device while starting.
        Platform::setDeviceLocaleName(locale);
        start();
    }
    // Finds a row by the name shown in the list, so tests do not depend on the order of the
    // languages. Gives -1 for a name that is not listed; check for that before passing the row to
    // tapRow().
    int rowOf(const QString& displayName) {
        for (int i = 0; i < menu()->languageList()->count(); ++i)
            if (menu()->languageList()->itemText(i) == displayName) return i;
        return -1;
    }
    void tapRow(int row) { app().tap(menu()->languageList()->itemNode(row)); }
};

TEST_F(LanguagePanelTest, ListsTheLanguagesInOrderWithTheActiveOneSelected) {
    startIn("it_IT");
    List* list = menu()->languageList();
    ASSERT_EQ(list->count(), Translator::languages.size());
    for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->itemText(i), Translator::languages[i].second);
    // The full locale "it_IT" has to lead to the plain language entry.
    EXPECT_EQ(list->selectedIndex(), rowOf("Italiano"));
    EXPECT_TRUE(menu()->languageButton()->enabled());
    EXPECT_FALSE(menu()->languagePanelOpen());
}

// The button's selected state has to follow the panel in both directions, since the same button
// opens and closes it.
TEST_F(LanguagePanelTest, TheButtonOpensAndClosesThePanel) {
    startIn("en_GB");
    app().tap(menu()->languageButton());
    EXPECT_TRUE(menu()->languagePanelOpen());
    EXPECT_TRUE(menu()->languageButton()->isSelected());
    app().tap(menu()->languageButton());
    EXPECT_FALSE(menu()->languagePanelOpen());
    EXPECT_FALSE(menu()->languageButton()->isSelected());
}

TEST_F(LanguagePanelTest, ChoosingALanguageClosesThePanelAndLaterScreensUseIt) {
    startIn("de_DE");
    // Kept from before the change, as the lookup gives the text of whichever language is current.
    const QString german = Translator::map("Rocker Control");
    app().tap(menu()->languageButton());
    const int french = rowOf("Français");
    ASSERT_GE(french, 0);
    tapRow(french);
    EXPECT_FALSE(menu()->languagePanelOpen());
    EXPECT_FALSE(menu()->languageButton()->isSelected());
    // The current language and the saved code change with the tap itself; only the texts need the
    // short wait below.
    EXPECT_EQ(Translator::currentLang, "fr");
    EXPECT_EQ(PreferenceStore::open("BrivelTool").value("lang").toString(), "fr");
    stepSeconds(0.2);  // the catalogue arrives

    // The function menu built afterwards speaks French; the model names stay as they are.
    tapCard(0);
    auto* fun = qobject_cast<FunMenu*>(app().activeScene());
    ASSERT_NE(fun, nullptr);
    auto* label = qobject_cast<TextField*>(fun->carousel()->cardAt(0)->getChildByName("label"));
    ASSERT_NE(label, nullptr);
    // A lookup without a translation gives the English text, so label and lookup could agree by
    // both falling back. The two checks after this one rule out English and leftover German.
    EXPECT_EQ(label->text(), Translator::map("Rocker Control"));
    EXPECT_NE(label->text(), german);
    EXPECT_NE(label->text(), "Rocker Control");
}

TEST_F(LanguagePanelTest, ChoosingTheActiveLanguageChangesNothingAndClosesThePanel) {
    startIn("de_DE");
    const QString german = Translator::map("Rocker Control");
    // Without a loaded German text that differs from the English one, the later check for a reload
    // would prove nothing.
    ASSERT_NE(german, "Rocker Control");
    app().tap(menu()->languageButton());
    const int active = menu()->languageList()->selectedIndex();
    ASSERT_EQ(active, rowOf("Deutsch"));
    tapRow(active);
    EXPECT_FALSE(menu()->languagePanelOpen());
    EXPECT_FALSE(menu()->languageButton()->isSelected());
    EXPECT_EQ(menu()->languageList()->selectedIndex(), active);
    EXPECT_EQ(Translator::currentLang, "de");
    // Not even the dictionary was reloaded: the lookup never fell back to English.
    EXPECT_EQ(Translator::map("Rocker Control"), german);
    EXPECT_EQ(PreferenceStore::open("BrivelTool").value("lang").toString(), "de");
}
