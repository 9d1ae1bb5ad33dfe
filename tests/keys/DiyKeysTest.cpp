#include "KeysFixture.h"
#include "display/ui/Button.h"
#include "screens/diy/BtnEditor.h"
#include "screens/diy/DiyColorBtn.h"
#include "screens/diy/DiyControl.h"

class DiyKeysTest : public KeysFixture {
protected:
    DiyControl* openDiy() {
        // The fixture starts the app with a robot connected and records the link's writes.
        open("Tarvik", true);
        auto* diy = qobject_cast<DiyControl*>(app().openScene("Tarvik", "DiyControl"));
        while (Notify::getInstance().isShown()) Notify::getInstance().hideNotify();  // help and tip
        return diy;
    }
    static DiyButtonRecord record(int index, const QString& name, const QString& message, int color) {
        DiyButtonRecord r = DiyButtonRecord::empty(index);
        r.name = name;
        r.message = message;
        r.color = color;
        return r;
    }
};

TEST_F(DiyKeysTest, TabWalksTheTopBarTheGridThePageButtonsAndTheDots) {
    DiyControl* diy = openDiy();
    ASSERT_NE(diy, nullptr);
    diy->saveData(record(2, "Go", "g", 3));
    // A robot is connected: the connect button is named for what it does now.
    QStringList expected{"button: Back", "button: Disconnect", "button: Help", "button: Empty button", "button: Go"};
    for (int i = 2; i < 18; ++i) expected << "button: Empty button";
    expected << "button: Add page" << "button: Delete page" << "slider: Page 1 of 1";
    EXPECT_EQ(tabOrder(), expected);
}

TEST_F(DiyKeysTest, ArrowsMoveInTheGridAndEnterSendsWhatATapSends) {
    DiyControl* diy = openDiy();
    ASSERT_NE(diy, nullptr);
    diy->saveData(record(8, "Hello", "hi there", 2));
    ASSERT_TRUE(tabTo("button: Empty button"));
    ASSERT_EQ(focused(), diy->buttons()[0]);
    // Slot by slot: right, down, and no way out of the grid past its edge.
    const struct {
        int key;
        int slot;
    } moves[] = {{Qt::Key_Left, 0}, {Qt::Key_Up, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 7},
                 {Qt::Key_Down, 13}, {Qt::Key_Down, 13}, {Qt::Key_Up, 7}};
    for (const auto& m : moves) {
        key(m.key);
        EXPECT_EQ(focused(), diy->buttons()[m.slot]) << m.key;
    }
    EXPECT_EQ(focusedText(), "button: Hello");
    writes.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList({"hi there"}));
    // An unconfigured button sends nothing, as a tap on it does.
    key(Qt::Key_Left);
    key(Qt::Key_Space);
    EXPECT_EQ(texts(), QStringList({"hi there"}));
}

TEST_F(DiyKeysTest, TheMenuKeyOrShiftEnterOpensTheEditorWhichTheKeysFillIn) {
    DiyControl* diy = openDiy();
    ASSERT_NE(diy, nullptr);
    for (auto [k, m] : {std::pair{int(Qt::Key_Menu), Qt::KeyboardModifiers()},
                        std::pair{int(Qt::Key_Return), Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        if (scope()) scope()->setCurrent(diy->buttons()[4]);
        key(k, m);
        ASSERT_NE(diy->editor(), nullptr) << k;
        EXPECT_EQ(focusedText(), "text input: Button Name");
        // Escape is Cancel: the editor closes and the record stays as it was.
        key(Qt::Key_Escape);
        EXPECT_EQ(diy->editor(), nullptr);
        EXPECT_FALSE(diy->buttons()[4]->dataObj.isConfigured());
        EXPECT_FALSE(diy->cover()->isVisible());
    }

    app().showView();
    scope()->setCurrent(diy->buttons()[4]);
    key(Qt::Key_Menu);
    BtnEditor* editor = diy->editor();
    ASSERT_NE(editor, nullptr);
    key(Qt::Key_Return);  // into the name field
    app().typeKeys("Lamp");
    key(Qt::Key_Tab);  // out of it, on to the message
    EXPECT_EQ(focusedText(), "text input: Message");
    key(Qt::Key_Return);
    app().typeKeys("L1");
    key(Qt::Key_Return);  // leaves the field
    ASSERT_TRUE(tabTo("radio button: Color 1"));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    EXPECT_EQ(editor->selectColor, 3);
    ASSERT_TRUE(tabTo("button: OK"));
    key(Qt::Key_Return);
    const DiyButtonRecord& saved = diy->buttons()[4]->dataObj;
    EXPECT_EQ(saved.name, "Lamp");
    EXPECT_EQ(saved.message, "L1");
    EXPECT_EQ(saved.color, 3);
    EXPECT_EQ(diy->editor(), nullptr);
}

TEST_F(DiyKeysTest, LeftAndRightOnTheDotsTurnThePage) {
    DiyControl* diy = openDiy();
    ASSERT_NE(diy, nullptr);
    diy->addPage();
    diy->selectPage(0);
    ASSERT_TRUE(tabTo("slider: Page 1 of 2"));
    key(Qt::Key_Right);
    EXPECT_EQ(diy->selectedPage(), 1);
    EXPECT_EQ(focusedText(), "slider: Page 2 of 2");
    key(Qt::Key_Right);
    EXPECT_EQ(diy->selectedPage(), 1);
    key(Qt::Key_Left);
    EXPECT_EQ(diy->selectedPage(), 0);
    key(Qt::Key_Escape);
    stepSeconds(0.6);
    EXPECT_EQ(QString(app().activeScene()->metaObject()->className()), "FunMenu");
}
