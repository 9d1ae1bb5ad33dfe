// Text fields typed on Qt's on-screen keyboard, under a virtual X display: the keyboard comes up
// when a field is tapped, its keys type into the field within the field's character rules,
// the field stays above it, and it goes when the dialog closes or the field is left. The
// parent test runs the child tests in a process of their own with Qt's keyboard as the input
// method; the child tests skip when run on their own.
#include <QGraphicsView>
#include <QProcess>
#include <QStandardPaths>

#include "AppTest.h"
#include "Pointers.h"
#include "QtKeyboard.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "display/stage/Stage.h"
#include "display/ui/Button.h"
#include "display/ui/OnScreenKeyboard.h"
#include "display/ui/TextInput.h"
#include "app/Root.h"
#include "base/PreferenceStore.h"
#include "screens/coding/CodingScreen.h"
#include "display/blocks/ScriptsPanel.h"
#include "screens/diy/BtnEditor.h"
#include "screens/diy/DiyButtonStore.h"
#include "screens/diy/DiyColorBtn.h"
#include "screens/diy/DiyControl.h"
#include "text/Translator.h"

namespace {

const char* const kChild = "BRIVEL_KEYBOARD_CHILD";

class OnScreenKeyboardChild : public AppTest {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty(kChild)) GTEST_SKIP() << "runs as the child of OnScreenKeyboardTest";
        AppTest::SetUp();
        startApp(QSize(800, 480), 133);
        PreferenceStore::open("brivel").write("tarvikDIYTip", false);
        pointer_.use(app(), Pointer::Touch);
        QGraphicsView* view = app().stage()->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    }
    // The field's bottom in its window's coordinates, as the view shows it now.
    qreal bottomOf(const TextInput* field) const {
        QGraphicsView* view = app_->stage()->view();
        const QRectF r = field->mapRectToScene(field->boundingRect());
        return view->mapTo(view->window(), view->mapFromScene(QPointF(r.left(), r.bottom()))).y();
    }
    void tapInto(TextInput* field) {
        app().tap(field);
        ASSERT_TRUE(QtKeyboard::waitShown(true)) << "the keyboard comes up";
        ASSERT_TRUE(field->hasFocus());
        EXPECT_LE(bottomOf(field), QtKeyboard::top()) << "the field stays above the keyboard";
        // It takes the app's language, once it has read its layouts.
        const QString layout = OnScreenKeyboard::layoutFor(Translator::currentLang);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QtKeyboard::locale() == layout; }, 5000))
            << QtKeyboard::locale().toStdString();
    }
    PointerRoute pointer_;
};

TEST_F(OnScreenKeyboardChild, TheDiyEditorsNameAndMessageAreTypedOnItsKeys) {
    auto* diy = qobject_cast<DiyControl*>(app().openScene(Globals::tarvik, "DiyControl"));
    ASSERT_NE(diy, nullptr);
    Notify::getInstance().hideNotify();
    const QPointF slot = AppDriver::centreOf(diy->buttons()[2]);
    app().press(slot);
    stepSeconds(0.6);
    app().release(slot);
    BtnEditor* e = diy->editor();
    ASSERT_NE(e, nullptr);

    tapInto(e->nameInput);
    ASSERT_TRUE(QtKeyboard::type("lamp")) << QtKeyboard::keyTexts().join(' ').toStdString();
    EXPECT_EQ(e->nameInput->text(), "Lamp");  // the keyboard starts a field with a capital, then small letters

    // The hexadecimal message refuses what is no digit of it, typed on keys too.
    app().tap(e->bandRadio);
    tapInto(e->messageInput);
    ASSERT_TRUE(QtKeyboard::type("beagfx"));
    EXPECT_EQ(e->messageInput->text().toLower(), "beaf");

    // OK lies under the keyboard on this screen: the tap goes to the stage itself.
    const QPointF ok = AppDriver::centreOf(e->okButton());
    app().stage()->touches().press(ok);
    app().stage()->touches().release(ok);
    AppDriver::flushDeletes();
    EXPECT_EQ(diy->editor(), nullptr);
    EXPECT_TRUE(QtKeyboard::waitShown(false)) << "the keyboard goes with the dialog";
    EXPECT_EQ(app().stage()->keyboardLift(), 0);
    EXPECT_EQ(diy->store().records()[2].name, "Lamp");
}

TEST_F(OnScreenKeyboardChild, TheProjectNameIsTypedOnItsKeysInTheAppsLanguage) {
    bool done = false;
    Translator::setLanguageValue("de", [&] { done = true; });
    for (int i = 0; i < 120 && !done; ++i) step();
    Globals::currentDevive = Globals::tarvik;
    ASSERT_TRUE(AppDriver::connectVirtualRobot());
    app().root()->showScene("CodingScreen", "left");
    stepSeconds(0.6);
    auto* screen = qobject_cast<CodingScreen*>(app().activeScene());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Notify::getInstance().isShown());

    TextInput* field = screen->nameField();
    tapInto(field);
    EXPECT_EQ(QtKeyboard::locale(), "de_DE");
    ASSERT_TRUE(QtKeyboard::type(QString::fromUtf8("mein äuto"))) << QtKeyboard::keyTexts().join(' ').toStdString();
    EXPECT_EQ(field->text(), QString::fromUtf8("Mein äuto"));

    // Leaving the field (a tap on the canvas) names the program and puts the keyboard away.
    // (Near the canvas's top: the keyboard covers the bottom of this screen. Its window spans
    // the screen, letting through what falls outside the keys, which the test platform's
    // routing of touches by window ignores: this tap goes to the view as a click.)
    app().showView();
    app().tap(screen->scriptsPanel()->localToGlobal(QPointF(200, 30)));
    step();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_TRUE(QtKeyboard::waitShown(false));
    EXPECT_EQ(app().stage()->keyboardLift(), 0);
    EXPECT_EQ(screen->programObj()->objName, QString::fromUtf8("Mein äuto"));
}

TEST_F(OnScreenKeyboardChild, AFieldTheKeyboardWouldCoverIsLiftedAboveItAndLoweredWhenLeft) {
    auto* field = new TextInput(220, 40);
    field->setXY(100, 420);
    app().stage()->appLayer()->addChild(field);
    tapInto(field);  // checks that it is above the keyboard
    EXPECT_GT(app().stage()->keyboardLift(), 0);
    ASSERT_TRUE(QtKeyboard::type("hi"));
    EXPECT_EQ(field->text(), "Hi");
    field->lineEdit()->clearFocus();
    EXPECT_TRUE(QtKeyboard::waitShown(false));
    EXPECT_EQ(app().stage()->keyboardLift(), 0);
    field->removeFromParent(true);
}

// Qt's keyboard must go before the application object, as the app's main takes it down.
class TakeTheKeyboardDown : public testing::Environment {
public:
    void TearDown() override { OnScreenKeyboard::release(); }
};
[[maybe_unused]] testing::Environment* const takeDown = testing::AddGlobalTestEnvironment(new TakeTheKeyboardDown);

TEST(OnScreenKeyboardTest, TapsOnItsKeysTypeIntoTheFieldsUnderAVirtualDisplay) {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChild, "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_IM_MODULE", "qtvirtualkeyboard");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfb, {"-a", "-s", "-screen 0 800x480x24", QCoreApplication::applicationFilePath(),
                       "--gtest_filter=OnScreenKeyboardChild.*"});
    ASSERT_TRUE(child.waitForFinished(100000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << "the child ends cleanly, keyboard and all\n" << out.toStdString();
    for (const char* name : {"TheDiyEditorsNameAndMessageAreTypedOnItsKeys", "TheProjectNameIsTypedOnItsKeysInTheAppsLanguage",
                             "AFieldTheKeyboardWouldCoverIsLiftedAboveItAndLoweredWhenLeft"})
        EXPECT_TRUE(out.contains(QStringLiteral("[       OK ] OnScreenKeyboardChild.") + name)) << name << "\n" << out.toStdString();
}

}  // namespace
