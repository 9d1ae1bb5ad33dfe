/*
 * Drives the DIY button scene through taps, drags and dispatched events, and checks its pages,
 * messages and connect look without a linked robot. Page content comes from the preference store:
 * a test writes records there first and then opens the scene, which shows them. Messages are read
 * from the single shared Notify, so tests hide an old one before they judge the next. Page numbers
 * in the code count from 0, while record indexes count from 1. The layout suite reuses the same
 * helpers but starts the app on several screen sizes.
 */
#include "AppTest.h"
#include "screens/diy/DiyButtonStore.h"
#include "DiyTestSupport.h"
#include "screens/diy/DiyColorBtn.h"
#include "screens/diy/DiyControl.h"
#include "base/PreferenceStore.h"
#include "display/stage/MovieClip.h"
#include "display/ui/PageIndicator.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "base/AppSettings.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "display/TitleBar.h"

namespace {
// `pages` pages in a store; on every page only the first `configured` slots are set up, named
// "p<page>s<slot>" and sending "m<index>".
void fill(const QString& storeName, int pages, int configured = 18) {
    QVariantList list;
    // Offsets run on across the pages. For i = 23 the page is 1 and the slot 5, so the record is
    // "p1s5" with message "m24", colour 4 and index 24.
    for (int i = 0; i < pages * 18; ++i) {
        const int page = i / 18, slot = i % 18;
        DiyButtonRecord r = DiyButtonRecord::empty(i + 1);
        // The colour is 1 + i % 10 and so stays within 1 to 10; slots from `configured` on keep
        // the empty record but still hold their index.
        if (slot < configured) r = {QString("p%1s%2").arg(page).arg(slot), QString("m%1").arg(i + 1), "chars", 1 + i % 10, i + 1};
        list << r.toMap();
    }
    // Writes the whole list under one key, so tests call this before they open the scene whose
    // pages they check.
    PreferenceStore::open(storeName).write(DiyButtonStore::KEY, list);
}
}  // namespace

// Starts a default-sized app for each test and offers the helpers that the layout suite inherits.
class DiyControlTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
    }
    // A failed cast is recorded with EXPECT, because ASSERT cannot be used in a function that
    // returns a value. The caller then still gets the null pointer.
    DiyControl* open(const QString& model) {
        auto* diy = qobject_cast<DiyControl*>(app().openScene(model, "DiyControl"));
        EXPECT_NE(diy, nullptr);
        return diy;
    }
    // The Tarvik's tip is off, so that only what a test does shows a message.
    DiyControl* openQuiet(const QString& model = "Tarvik") {
        // The preference has to be stored before the scene opens, since opening is what shows the
        // tip. It does not cover the first-visit help, which is why the message is hidden
        // afterwards as well.
        PreferenceStore::open("brivel").write("tarvikDIYTip", false);
        DiyControl* diy = open(model);
        notify().hideNotify();
        return diy;
    }
    static Notify& notify() { return Notify::getInstance(); }
    // Checks the text as well as the visibility, so that another message is not taken for the
    // connect prompt.
    bool prompted() const { return notify().isShown() && notify().messageText() == "Connect your device now?"; }
    // Drags along the bottom of the scene, starting 12 above its lower edge in the middle. A
    // negative dx moves to the next page and a positive one to the page before; callers pass 80,
    // well past the limit of 50.
    void swipe(DiyControl* diy, qreal dx) {
        const QPointF from(diy->sceneWidth() / 2, diy->sceneHeight() - 12);
        app().drag(from, from + QPointF(dx, 0));
    }
};

TEST_F(DiyControlTest, FirstVisitShowsOneEmptyPageAndTheHelp) {
    DiyControl* diy = open("Wendal");
    ASSERT_EQ(diy->buttons().size(), 18);
    EXPECT_EQ(diy->pageCount(), 1);
    for (DiyColorBtn* b : diy->buttons()) {
        // Look 0 is that of a slot with nothing configured; the tests below rely on it too.
        EXPECT_EQ(b->lookState(), 0);
        EXPECT_TRUE(b->label()->text().isEmpty());
    }
    ASSERT_TRUE(notify().isShown());
    EXPECT_EQ(notify().messageText(),
              "1.Long press the button for customization\n2.Click the + button to add more pages");
    EXPECT_FALSE(notify().isWarning());
    // The help has no tick box; the Tarvik's tip, tested next, does.
    EXPECT_FALSE(notify().toggleShown());

    // The second visit is no first visit; the help button shows the same help.
    notify().hideNotify();
    // Only a message raised by this second opening can be showing now, because the first one was
    // hidden just before.
    DiyControl* again = open("Wendal");
    EXPECT_FALSE(notify().isShown());
    app().tap(again->helpButton());
    ASSERT_TRUE(notify().isShown());
    EXPECT_TRUE(notify().messageText().startsWith("1.Long press"));
}

TEST_F(DiyControlTest, TheTarvikTipFollowsTheHelpUntilTheUserTicksItOff) {
    open("Tarvik");
    ASSERT_TRUE(notify().isShown());
    EXPECT_TRUE(notify().messageText().startsWith("If DIY function doesn't work please download the latest program from "));
    EXPECT_TRUE(notify().messageText().endsWith(AppSettings::makerWebsite()));
    ASSERT_TRUE(notify().toggleShown());
    EXPECT_TRUE(PreferenceStore::open("brivel").value("tarvikDIYTip").toBool());

    // Each tap flips the stored value at once, without waiting for OK. It goes from true to false,
    // to true and, with the third tap, to false again, so the tip is off when the scene is next
    // opened.
    app().tap(notify().checkButton());
    EXPECT_FALSE(PreferenceStore::open("brivel").value("tarvikDIYTip").toBool());
    app().tap(notify().checkButton());
    EXPECT_TRUE(PreferenceStore::open("brivel").value("tarvikDIYTip").toBool()) << "every change is stored";
    app().tap(notify().checkButton());
    app().tap(notify().okButton());

    open("Tarvik");
    EXPECT_FALSE(notify().isShown());
    open("Pimlo");
    EXPECT_FALSE(notify().isShown()) << "only the Tarvik has the tip";
}

TEST_F(DiyControlTest, AddingPagesStopsAtTwentyWithAMessageOnTheLastPage) {
    DiyControl* diy = openQuiet();
    // The new page is appended and selected: the count goes from 1 to 2 and the selection to index
    // 1.
    app().tap(diy->addPageButton());
    EXPECT_EQ(diy->pageCount(), 2);
    EXPECT_EQ(diy->selectedPage(), 1);
    EXPECT_FALSE(notify().isShown());

    // Twenty pages are 20 * 18 = 360 slots, the most that is allowed. The scene is opened again
    // afterwards so that it shows the new list.
    fill(DiyButtonStore::TARVIK_STORE, 20);
    diy = openQuiet();
    app().tap(diy->addPageButton());
    ASSERT_TRUE(notify().isShown());
    EXPECT_EQ(notify().messageText(), "The maximum number of pages is reached");
    EXPECT_FALSE(notify().isWarning());
    EXPECT_EQ(diy->pageCount(), 20);
    // The refused tap still turns to the last page, which has index 19 and shows "p19s0" in its
    // first slot.
    EXPECT_EQ(diy->selectedPage(), 19);
    EXPECT_EQ(diy->buttons()[0]->label()->text(), "p19s0");
}

TEST_F(DiyControlTest, TheLastPageIsRefused) {
    DiyControl* diy = openQuiet();
    // With a single page there is nothing to confirm: the warning has no Cancel, and OK leaves the
    // page in place.
    app().tap(diy->deletePageButton());
    ASSERT_TRUE(notify().isShown());
    EXPECT_EQ(notify().messageText(), "The last page cannot be deleted");
    EXPECT_TRUE(notify().isWarning());
    EXPECT_FALSE(notify().cancelShown());
    app().tap(notify().okButton());
    EXPECT_EQ(diy->pageCount(), 1);
}

TEST_F(DiyControlTest, DeletingTheThirdOfFivePagesAsksThenRenumbersAndShowsTheSecond) {
    fill(DiyButtonStore::TARVIK_STORE, 5);
    DiyControl* diy = openQuiet();
    // Index 2 is the third page, whose buttons are named "p2s0" to "p2s17".
    diy->selectPage(2);

    app().tap(diy->deletePageButton());
    ASSERT_TRUE(notify().isShown());
    EXPECT_EQ(notify().messageText(), "Delete this page?");
    EXPECT_TRUE(notify().isWarning());
    ASSERT_TRUE(notify().cancelShown());
    app().tap(notify().cancelButton());
    EXPECT_EQ(diy->pageCount(), 5) << "Cancel changes nothing";
    EXPECT_EQ(diy->selectedPage(), 2);

    app().tap(diy->deletePageButton());
    app().tap(notify().okButton());
    EXPECT_EQ(diy->pageCount(), 4);
    // The page before the deleted one is selected, so index 2 gives way to index 1.
    EXPECT_EQ(diy->selectedPage(), 1);
    EXPECT_EQ(diy->buttons()[0]->label()->text(), "p1s0");
    // Five pages hold 90 records and 72 remain. The record "p3s0" moves from offset 54 to 36 and
    // gets index 37, while its name still shows the old page. This tells moved records from merely
    // renumbered ones.
    const auto& records = diy->store().records();
    ASSERT_EQ(records.size(), 72);
    EXPECT_EQ(records[36].name, "p3s0");
    EXPECT_EQ(records[36].index, 37);
    EXPECT_EQ(records[71].name, "p4s17");
    EXPECT_EQ(records[71].index, 72);
}

TEST_F(DiyControlTest, HorizontalTravelOfFiftyIsNeitherATapNorASwipe) {
    fill(DiyButtonStore::TARVIK_STORE, 2);
    // Travel below 50 in either direction is still a tap, exactly 50 is nothing, and more than 50
    // is a swipe. The swipe case goes left, because on the first page a swipe to the right has
    // nowhere to go.
    const struct {
        qreal dx;
        bool prompts;  // a tap while no robot is connected asks to connect
        int page;
    } cases[] = {{0, true, 0}, {49, true, 0}, {-49, true, 0}, {50, false, 0}, {-50, false, 0}, {-51, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // A new scene for each case starts on the first page again, so one case's page turn does
        // not carry over into the next.
        DiyControl* diy = openQuiet();
        const QPointF from = AppDriver::centreOf(diy->buttons()[7]);
        app().drag(from, from + QPointF(c.dx, 0), 4);
        EXPECT_EQ(prompted(), c.prompts);
        EXPECT_EQ(diy->selectedPage(), c.page);
        notify().hideNotify();
    }
}

TEST_F(DiyControlTest, SwipesTurnPagesWithinTheExistingOnes) {
    fill(DiyButtonStore::TARVIK_STORE, 3);
    DiyControl* diy = openQuiet();
    // The selection runs 0, 1, 2, 2, 1 through the five swipes; it stops at both ends and does not
    // wrap round.
    swipe(diy, 80);
    EXPECT_EQ(diy->selectedPage(), 0) << "nothing before the first page";
    swipe(diy, -80);
    EXPECT_EQ(diy->selectedPage(), 1);
    EXPECT_EQ(diy->buttons()[5]->label()->text(), "p1s5");
    swipe(diy, -80);
    swipe(diy, -80);
    EXPECT_EQ(diy->selectedPage(), 2) << "nothing after the last page";
    swipe(diy, 80);
    EXPECT_EQ(diy->selectedPage(), 1);
}

TEST_F(DiyControlTest, AfterAPageChangeAnUnconfiguredSlotIgnoresTaps) {
    // Both pages are filled completely, and the call below clears record index 23. That is offset
    // 22, or 18 + 4, hence slot 4 of the page with index 1.
    fill(DiyButtonStore::TARVIK_STORE, 2, 18);
    // Page 2 keeps only its first slot.
    DiyButtonStore(DiyButtonStore::TARVIK_STORE).clearRecord(18 + 5);  // slot 4 of the second page
    DiyControl* diy = openQuiet();
    // Slot 4 is configured on the first page and must answer there. The same place is tapped after
    // the swipe, when nothing of its earlier state may remain.
    app().tap(diy->buttons()[4]);
    EXPECT_TRUE(prompted());
    notify().hideNotify();

    swipe(diy, -80);
    ASSERT_EQ(diy->selectedPage(), 1);
    EXPECT_EQ(diy->buttons()[4]->lookState(), 0);
    app().tap(diy->buttons()[4]);
    EXPECT_FALSE(notify().isShown());
    // The neighbour still prompts, which shows that the silence of slot 4 comes from its empty
    // record and not from the page turn.
    app().tap(diy->buttons()[5]);
    EXPECT_TRUE(prompted());
}

TEST_F(DiyControlTest, PimloGosmerAndQuilletShowTheTarviksPagesAndTheWendalItsOwn) {
    fill(DiyButtonStore::TARVIK_STORE, 2);
    // One filled store serves all four models, so a change made under one of them appears under
    // the others too.
    for (const QString model : {"Tarvik", "Pimlo", "Gosmer", "Quillet"}) {
        SCOPED_TRACE(model.toStdString());
        DiyControl* diy = openQuiet(model);
        EXPECT_EQ(diy->pageCount(), 2);
        EXPECT_EQ(diy->buttons()[3]->label()->text(), "p0s3");
    }
    // The Wendal does not read the Tarvik's store and so still has its single empty page.
    DiyControl* wendal = openQuiet("Wendal");
    EXPECT_EQ(wendal->pageCount(), 1);
    EXPECT_EQ(wendal->buttons()[3]->lookState(), 0);
}

TEST_F(DiyControlTest, ConnectButtonOpensTheOverlayWhileNoRobotIsConnected) {
    DiyControl* diy = openQuiet();
    app().tap(diy->connectButton());
    EXPECT_NE(app().root()->connectionOverlay(), nullptr);
}

TEST_F(DiyControlTest, BackGoesToTheFunctionMenu) {
    DiyControl* diy = openQuiet();
    app().tap(diy->backButton());
    // Gives the change of scene time to finish before the active scene is looked at.
    stepSeconds(0.6);
    EXPECT_NE(app().activeScene(), diy);
    // Comparing the class name through the meta object avoids the need for the menu's header.
    EXPECT_EQ(QString(app().activeScene()->metaObject()->className()), "FunMenu");
}

TEST_F(DiyControlTest, ConnectButtonLookFollowsTheLinkAsRootPassesItOn) {
    DiyControl* diy = openQuiet();
    ASSERT_EQ(diy->connectLook()->totalFrames(), 2);
    EXPECT_EQ(diy->connectLook()->currentFrame(), 0);
    // The event is dispatched by hand, so the look is tested without any link. Frame 1 is the
    // connected look and frame 0 the other.
    Globals::dispatcher.dispatchEventWith(Root::BLUET_CONNECTED);
    EXPECT_EQ(diy->connectLook()->currentFrame(), 1);
    Globals::dispatcher.dispatchEventWith(Root::BLE_DISCONNECT);
    EXPECT_EQ(diy->connectLook()->currentFrame(), 0);

    // A scene built while a robot is connected starts with the connected look.
    Globals::bleIsConnect = true;
    // No event is sent here, so the frame has to come from the flag, which must be set before the
    // scene opens.
    EXPECT_EQ(openQuiet()->connectLook()->currentFrame(), 1);
}

TEST_F(DiyControlTest, TheDotsFollowThePageAndATapOnThemTurnsIt) {
    fill(DiyButtonStore::TARVIK_STORE, 3);
    DiyControl* diy = openQuiet();
    ASSERT_EQ(diy->pageIndicator()->pageCount(), 3);
    swipe(diy, -80);
    EXPECT_EQ(diy->pageIndicator()->selectedIndex(), 1);
    // Dots are counted from 0 like the pages, so dot 2 jumps to the third page, and the buttons
    // must change along with it.
    app().tap(diy->pageIndicator()->dot(2));
    EXPECT_EQ(diy->selectedPage(), 2);
    EXPECT_EQ(diy->buttons()[0]->label()->text(), "p2s0");
    app().tap(diy->addPageButton());
    EXPECT_EQ(diy->pageIndicator()->pageCount(), 4);
    EXPECT_EQ(diy->pageIndicator()->selectedIndex(), 3);
}

// Repeats the layout check for pairs of screen size in pixels and dots per inch.
class DiyLayoutTest : public DiyControlTest, public ::testing::WithParamInterface<std::pair<QSize, double>> {
protected:
    void SetUp() override {
        // Calls the SetUp of AppTest rather than that of DiyControlTest, which would first start
        // the app at its default size.
        AppTest::SetUp();
        startApp(GetParam().first, GetParam().second);
    }
};

TEST_P(DiyLayoutTest, EverythingFitsInsideTheSafeAreaWithoutOverlapping) {
    DiyControl* diy = openQuiet();
    // The insets are taken off at the left and right only; vertically the whole scene height
    // counts.
    const QRectF safe(Globals::safeLeft, 0, diy->sceneWidth() - Globals::safeLeft - Globals::safeRight, diy->sceneHeight());
    QRectF grid;
    // Uniting with the children's rectangle takes in labels that reach beyond their button. The
    // first union starts from a null rectangle, which Qt ignores, so the origin is not drawn into
    // the grid.
    for (DiyColorBtn* b : diy->buttons()) grid |= b->mapRectToScene(b->boundingRect() | b->childrenBoundingRect());
    const qreal tablet = Globals::isTablet() ? 1 : 0;
    for (Node* n : {static_cast<Node*>(diy->addPageButton()), static_cast<Node*>(diy->deletePageButton()),
                    static_cast<Node*>(diy->pageIndicator())}) {
        const QRectF r = n->bounds();
        EXPECT_TRUE(safe.contains(r)) << n->metaObject()->className();
        // QRectF does not count shared edges as an intersection, so controls may touch the grid
        // but not cover it.
        EXPECT_FALSE(grid.intersects(r)) << n->metaObject()->className();
    }
    EXPECT_TRUE(safe.contains(grid));
    EXPECT_GE(grid.top(), diy->titleBar()->barHeight());
    // Tablets draw the buttons at 0.7 and the page buttons at 0.8 of their size.
    EXPECT_DOUBLE_EQ(diy->buttons()[0]->scaleX(), Globals::scale * (tablet ? 0.7 : 1.0));
    EXPECT_DOUBLE_EQ(diy->addPageButton()->scaleX(), Globals::scale * (tablet ? 0.8 : 1.0));
}

INSTANTIATE_TEST_SUITE_P(Screens, DiyLayoutTest,
                         ::testing::Values(std::pair{QSize(1334, 750), 326.0}, std::pair{QSize(2340, 1080), 400.0},
                                           std::pair{QSize(2048, 1536), 264.0}, std::pair{QSize(1136, 640), 326.0}));
