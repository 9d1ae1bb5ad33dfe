/*
 * Works the editor of the DIY screen's buttons as a finger would: a long press on a slot opens it,
 * its fields, swatches and type radios are changed, and OK, Cancel or Delete closes it. The
 * results are then read from the store's records and from the look of the button. Slots count from
 * 0 on the page shown, while record indexes count from 1 through all pages, 18 to a page. Tests
 * that need stored buttons write them before open(), so that the screen finds them when it loads.
 */
#include "AppTest.h"
#include "screens/diy/BtnEditor.h"
#include "DiyTestSupport.h"
#include "screens/diy/DiyButtonStore.h"
#include "screens/diy/DiyColorBtn.h"
#include "screens/diy/DiyControl.h"
#include "base/PreferenceStore.h"
#include "display/stage/Image.h"
#include "display/stage/Quad.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"
#include "display/ui/ToggleGroup.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"

class BtnEditorTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        PreferenceStore::open("brivel").write("tarvikDIYTip", false);
        Globals::currentDevive = Globals::tarvik;
    }
    // Hides a notice shown on entry, because later checks read isShown() to tell whether a tap was
    // answered. The result is null if the scene is not a DiyControl, and the tests use it
    // unchecked.
    DiyControl* open() {
        auto* diy = qobject_cast<DiyControl*>(app().openScene(Globals::tarvik, "DiyControl"));
        Notify::getInstance().hideNotify();
        return diy;
    }
    // Holds a finger on the slot until the editor opens, then lets go.
    BtnEditor* longPress(DiyControl* diy, int slot) {
        // The slot is a place on the selected page. The finger rests 0.6 seconds with no movement,
        // and the result is whatever editor the screen has after the release, so null if none
        // opened.
        const QPointF at = AppDriver::centreOf(diy->buttons()[slot]);
        app().press(at);
        stepSeconds(0.6);
        app().release(at);
        step();
        return diy->editor();
    }
    // The marker counts as under the swatch when their centres are less than 1 unit apart across
    // and its top is at or below the swatch's bottom edge, y growing downwards.
    static bool markerUnder(BtnEditor* e, int color) {
        const QRectF s = e->swatch(color)->bounds(), m = e->colorTip->bounds();
        return std::abs(m.center().x() - s.center().x()) < 1 && m.top() >= s.bottom();
    }
    static Notify& notify() { return Notify::getInstance(); }
};

TEST_F(BtnEditorTest, AnUnconfiguredButtonOpensEmptyOnColourOneAndCharacter) {
    DiyControl* diy = open();
    BtnEditor* e = longPress(diy, 3);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isBuilt());
    EXPECT_TRUE(diy->cover()->isVisible());
    EXPECT_TRUE(e->nameInput->text().isEmpty());
    EXPECT_TRUE(e->messageInput->text().isEmpty());
    EXPECT_EQ(e->selectColor, 1);
    EXPECT_TRUE(markerUnder(e, 1));
    EXPECT_EQ(e->typeGroup()->selectedIndex(), 0);
    EXPECT_EQ(e->selectType, "chars");
    EXPECT_TRUE(e->messageInput->restrict().isEmpty());
    // Slot 3 of the first page is record 4, as records count from 1.
    EXPECT_EQ(e->btnIndex, 4u);
    EXPECT_FALSE(notify().isShown()) << "letting go after the long press sends nothing and asks nothing";
}

TEST_F(BtnEditorTest, OkAtOnceMakesAWorkingButtonOfColourOne) {
    DiyControl* diy = open();
    app().tap(longPress(diy, 0)->okButton());
    EXPECT_EQ(diy->editor(), nullptr);
    EXPECT_FALSE(diy->cover()->isVisible());
    // Name and message stay empty, yet OK stores type, colour 1 and index 1. That is enough to
    // make the button configured: it takes the look of its colour and reacts to taps.
    EXPECT_EQ(diy->store().records()[0], (DiyButtonRecord{"", "", "chars", 1, 1}));
    EXPECT_EQ(diy->buttons()[0]->lookState(), 1);
    app().tap(diy->buttons()[0]);
    EXPECT_TRUE(notify().isShown()) << "a configured button answers taps";
}

TEST_F(BtnEditorTest, EditingNameMessageColourAndTypeIsStoredAsTyped) {
    DiyControl* diy = open();
    BtnEditor* e = longPress(diy, 5);
    app().tap(e->nameInput);
    e->nameInput->typeText("Lights");
    e->messageInput->typeText("L1 on!");
    app().tap(e->swatch(7));
    EXPECT_EQ(e->selectColor, 7);
    EXPECT_TRUE(markerUnder(e, 7));
    app().tap(e->okButton());
    // A second store reads the preferences anew, which shows that OK wrote the record and did not
    // just change the screen's own copy. Slot 5 is record 6.
    DiyButtonStore fresh(DiyButtonStore::TARVIK_STORE);
    fresh.load();
    const DiyButtonRecord stored = fresh.recordAt(0, 5);
    EXPECT_EQ(stored, (DiyButtonRecord{"Lights", "L1 on!", "chars", 7, 6}));
    EXPECT_EQ(diy->buttons()[5]->label()->text(), "Lights");
    EXPECT_EQ(diy->buttons()[5]->lookState(), 7);
}

TEST_F(BtnEditorTest, HexadecimalAcceptsOnlyHexDigitsAndSwitchingToItEmptiesTheMessage) {
    DiyControl* diy = open();
    BtnEditor* e = longPress(diy, 2);
    // Contains characters no hexadecimal message may hold, so keeping them after the switch would
    // leave a message the filter forbids.
    e->messageInput->typeText("go!");
    app().tap(e->bandRadio);
    EXPECT_EQ(e->selectType, "Hexadecimal");
    EXPECT_TRUE(e->messageInput->text().isEmpty()) << "switching to Hexadecimal empties the message";

    // Each row gives the keys typed and what must remain. Refused characters are dropped one by
    // one without ending the input, so "F0 0d" becomes "F00d", and the case of the letters stays
    // as typed.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"0123456789", "0123456789"}, {"abcdef", "abcdef"}, {"ABCDEF", "ABCDEF"},
                 {"gG xyz!-", ""},         {"F0 0d", "F00d"},       {"éÄ5", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // typeText adds to what is there, so the field is emptied before each row.
        e->messageInput->setText(QString());
        e->messageInput->typeText(c.typed);
        EXPECT_EQ(e->messageInput->text(), c.kept);
    }

    e->messageInput->setText(QString());
    e->messageInput->typeText("FF");
    app().tap(e->strRadio);
    EXPECT_EQ(e->selectType, "chars");
    EXPECT_EQ(e->messageInput->text(), "FF") << "switching back keeps the field";
    // Accepted again, so going back to characters has lifted the filter as well.
    e->messageInput->typeText("zz");
    EXPECT_EQ(e->messageInput->text(), "FFzz");

    // The field holds "FFzz" at this point; the switch empties it, and the stored message is just
    // the "FF" typed next.
    app().tap(e->bandRadio);
    e->messageInput->typeText("FF");
    app().tap(e->okButton());
    EXPECT_EQ(diy->store().records()[2].type, "Hexadecimal");
    EXPECT_EQ(diy->store().records()[2].message, "FF") << "stored as typed, never as bytes";
}

TEST_F(BtnEditorTest, AStoredHexadecimalButtonOpensWithItsMessageAndTheFilterOn) {
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    store.load();
    // Record 8 is slot 7 of the first page.
    store.saveRecord({"Beep", "0a1B", "Hexadecimal", 4, 8});
    DiyControl* diy = open();
    BtnEditor* e = longPress(diy, 7);
    EXPECT_EQ(e->nameInput->text(), "Beep");
    EXPECT_EQ(e->messageInput->text(), "0a1B");
    EXPECT_EQ(e->typeGroup()->selectedIndex(), 1);
    EXPECT_EQ(e->selectType, "Hexadecimal");
    EXPECT_EQ(e->selectColor, 4);
    EXPECT_TRUE(markerUnder(e, 4));
    // Showing a stored message must not empty it as a tap on the radio does, but the filter has to
    // be on already: of "xC" only the C is added.
    e->messageInput->typeText("xC");
    EXPECT_EQ(e->messageInput->text(), "0a1BC");
}

TEST_F(BtnEditorTest, AnyStoredTypeButCharsOpensAsHexadecimal) {
    // Types another version or a hand edit may have left in the store.
    for (const QVariant& type : {QVariant("hex"), QVariant("HEXADECIMAL"), QVariant(2)}) {
        SCOPED_TRACE(type.toString().toStdString());
        QVariantList list;
        for (int i = 1; i <= 18; ++i) list << DiyButtonRecord::empty(i).toMap();
        // The record is turned into a map first and its type replaced there, which allows a number
        // in that place too.
        QVariantMap odd = DiyButtonRecord{"Beep", "0a", "chars", 4, 8}.toMap();
        odd["type"] = type;
        list[7] = odd;
        // Written straight to the preferences with all 18 entries, so that only the type is out of
        // the ordinary when the screen loads the page.
        PreferenceStore::open(DiyButtonStore::TARVIK_STORE).write(DiyButtonStore::KEY, list);
        DiyControl* diy = open();
        BtnEditor* e = longPress(diy, 7);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->typeGroup()->selectedIndex(), 1);
        EXPECT_EQ(e->selectType, "Hexadecimal");
        EXPECT_EQ(e->messageInput->text(), "0a");
        EXPECT_EQ(e->messageInput->restrict(), BtnEditor::HEX_DIGITS);
        // Closes the editor before the next type opens the screen again.
        app().tap(e->cancelButton());
    }
}

TEST_F(BtnEditorTest, CancelChangesNothingAndDeleteEmptiesTheButtonKeepingItsIndex) {
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    store.load();
    store.addPage();
    // Record 20 is the second on page two, 18 + 2, which makes it slot 1 of page 1 and place 19 in
    // the list.
    store.saveRecord({"Stop", "s", "chars", 5, 20});
    DiyControl* diy = open();
    diy->selectPage(1);

    BtnEditor* e = longPress(diy, 1);
    e->nameInput->setText("changed");
    app().tap(e->cancelButton());
    EXPECT_FALSE(diy->cover()->isVisible());
    EXPECT_EQ(diy->store().records()[19].name, "Stop");

    app().tap(longPress(diy, 1)->deleteButton());
    EXPECT_FALSE(diy->cover()->isVisible());
    // The record is blanked and not taken out of the list, so the records after it keep their
    // places and indexes.
    EXPECT_EQ(diy->store().records()[19], DiyButtonRecord::empty(20));
    EXPECT_EQ(diy->buttons()[1]->lookState(), 0);
    app().tap(diy->buttons()[1]);
    EXPECT_FALSE(notify().isShown()) << "an emptied button ignores taps";
}

TEST_F(BtnEditorTest, DraggingOnTheOpenEditorDoesNotTurnThePageBehindIt) {
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    store.load();
    // With a second page there is somewhere to turn to; with one page the test would pass whatever
    // the drag did.
    store.addPage();
    DiyControl* diy = open();
    BtnEditor* e = longPress(diy, 0);
    const QPointF from = AppDriver::centreOf(e->swatch(2));
    app().drag(from, from + QPointF(-120, 0));
    EXPECT_EQ(diy->selectedPage(), 0);
    EXPECT_EQ(diy->editor(), e);

    // Nor does the finger that opened it, when it moves on before letting go.
    app().tap(e->cancelButton());
    const QPointF at = AppDriver::centreOf(diy->buttons()[0]);
    app().press(at);
    // The editor opens while the finger is still down, so the move that follows belongs to the
    // press that began on the page.
    stepSeconds(0.6);
    app().move(at + QPointF(-90, 0));
    app().release(at + QPointF(-90, 0));
    EXPECT_EQ(diy->selectedPage(), 0);
}
