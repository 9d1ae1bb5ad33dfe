// The single-line input with its character restriction, as the button editor's message field.
#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>

#include "KitTest.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "display/ui/RestrictValidator.h"
#include "display/ui/TextInput.h"

namespace {
const QString kHex = QStringLiteral("0123456789ABCDEFabcdef");

class TextInputTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        input = add(new TextInput(220, 40), 100, 100);
        changes = record(*input, TextInput::CHANGE);
    }
    TextInput* input = nullptr;
    std::shared_ptr<EventRecord> changes;
};

struct TypingCase {
    const char* what;
    QString restriction, typed, expected;
};

TEST_F(TextInputTest, RestrictionDropsRefusedCharactersAsTheyAreTyped) {
    const TypingCase cases[] = {
        {"hexadecimal digits listed one by one", kHex, "12xG aF-9", "12aF9"},
        {"the same as ranges", "0-9A-Fa-f", "12xG aF-9", "12aF9"},
        {"no restriction", "", "Hi, robot! 你好", "Hi, robot! 你好"},
        {"everything but digits", "^0-9", "a1b2 c", "ab c"},
        {"an escaped dash is a character", "a\\-z", "a-bz", "a-z"},
        {"a trailing dash is a character", "ab-", "a-bc", "a-b"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.what);
        input->setText({});
        input->setRestrict(c.restriction);
        input->typeText(c.typed);
        EXPECT_EQ(input->text(), c.expected);
    }
}

TEST_F(TextInputTest, PasteKeepsOnlyTheAllowedCharacters) {
    input->setRestrict(kHex);
    input->typeText("0");
    QApplication::clipboard()->setText("1f-zz-AB\n");
    input->lineEdit()->paste();
    EXPECT_EQ(input->text(), "01fAB");
    EXPECT_EQ(input->lineEdit()->cursorPosition(), 5);
    // Pasted over a selection in the middle.
    input->lineEdit()->setSelection(1, 2);
    QApplication::clipboard()->setText("x9y");
    input->lineEdit()->paste();
    EXPECT_EQ(input->text(), "09AB");
    EXPECT_EQ(input->lineEdit()->cursorPosition(), 2);
}

TEST_F(TextInputTest, TextFromCodeIsNotFiltered) {
    input->setRestrict(kHex);
    input->setText("hello robot");
    EXPECT_EQ(input->text(), "hello robot");
    // Typing after it filters only what is typed; the old text stays.
    input->typeText("Az!");
    EXPECT_EQ(input->text(), "hello robotA");
    input->lineEdit()->setCursorPosition(0);
    input->typeText("q1");
    EXPECT_EQ(input->text(), "1hello robotA");
    // Restricting later leaves what is there.
    input->setRestrict("0-9");
    EXPECT_EQ(input->text(), "1hello robotA");
}

TEST_F(TextInputTest, ChangeTellsTheUsersEditsFromCode) {
    input->setText("ab");
    input->typeText("cd\b");
    EXPECT_EQ(input->text(), "abc");
    ASSERT_EQ(changes->count(), 4);
    EXPECT_EQ(changes->data[0], QVariant(false));
    EXPECT_EQ(changes->data.mid(1), (QList<QVariant>{true, true, true}));
    // A refused key changes nothing and says nothing.
    input->setRestrict(kHex);
    input->typeText("zz");
    EXPECT_EQ(changes->count(), 4);
}

TEST_F(TextInputTest, ATapFocusesTheFieldAndShowsTheFocusFrame) {
    // Focus needs an active scene, as it is under a shown window.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&app().stage()->scene(), &activate);
    Node* plainFrame = input->getChildAt(0);
    Node* focusFrame = input->getChildAt(1);
    EXPECT_FALSE(input->hasFocus());
    EXPECT_TRUE(plainFrame->isVisible());
    app().tap(QPointF(104, 120));  // on the frame's border, outside the line edit
    EXPECT_TRUE(input->hasFocus());
    EXPECT_TRUE(focusFrame->isVisible());
    EXPECT_FALSE(plainFrame->isVisible());
    app().stage()->scene().clearFocus();
    EXPECT_FALSE(input->hasFocus());
    EXPECT_TRUE(plainFrame->isVisible());
}

// Two fields on the shown window, tapped and typed into as on the device: the tap reaches the
// line edit as a click, the keys go to whatever has the keyboard focus.
TEST_F(TextInputTest, EachTapMovesTheKeyboardToTheFieldTapped) {
    TextInput* second = add(new TextInput(220, 40), 100, 180);
    Button* ok = add(Globals::getButton("UI", "OkButton"), 400, 100);
    auto triggered = record(*ok, Button::TRIGGERED);
    app().showView();
    const QPointF first = AppDriver::centreOf(input), other = AppDriver::centreOf(second);
    const struct {
        QPointF at;
        const char* typed;
        const char* firstText;
        const char* secondText;
    } steps[] = {
        {first, "ab", "ab", ""},
        {other, "cd", "ab", "cd"},
        {first, "e", "abe", "cd"},
        {other, "\bf", "abe", "cf"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        app().tap(s.at);
        EXPECT_EQ(input->hasFocus(), s.at == first);
        EXPECT_EQ(second->hasFocus(), s.at == other);
        // The focus frame (the input's second child) follows.
        EXPECT_EQ(input->getChildAt(1)->isVisible(), s.at == first);
        EXPECT_EQ(second->getChildAt(1)->isVisible(), s.at == other);
        app().typeKeys(s.typed);
        EXPECT_EQ(input->text(), s.firstText);
        EXPECT_EQ(second->text(), s.secondText);
    }
    // Taps on the nodes still arrive as touches after the fields had theirs.
    app().tap(ok);
    EXPECT_EQ(triggered->count(), 1);
}

TEST(RestrictValidatorTest, ReadsRangesNegationAndEscapes) {
    struct Case {
        QString restriction, allowed, refused;
    } cases[] = {
        {"abc", "abc", "dA-"},
        {"a-cx", "abcx", "dw-"},
        {"z-a", "amz", "A"},  // reversed bounds still make the range
        {"^a-c", "dZ1-", "abc"},
        {"\\^\\\\", "^\\", "a"},
        {"", "any-\u00e9", ""},
    };
    for (const Case& c : cases) {
        RestrictValidator v(c.restriction);
        for (QChar ch : c.allowed) EXPECT_TRUE(v.allows(ch)) << qPrintable(c.restriction) << " " << int(ch.unicode());
        for (QChar ch : c.refused) EXPECT_FALSE(v.allows(ch)) << qPrintable(c.restriction) << " " << int(ch.unicode());
    }
}
// A name longer than the field ends in an ellipsis while nobody types in it; typing shows the
// whole text again, and a text that fits never gets one.
TEST_F(TextInputTest, ALongTextEndsInAnEllipsisOnlyWhileTheFieldIsIdle) {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&app().stage()->scene(), &activate);
    input->setEllipsisWhenIdle(true);
    const struct {
        const char* text;
        bool cut;
    } cases[] = {{"short", false}, {"a name far too long to fit in a field of this width at all", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        input->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(input->showsEllipsis(), c.cut);
        EXPECT_EQ(input->text(), QString::fromUtf8(c.text)) << "the field keeps the whole text";
        input->setFocus();
        EXPECT_FALSE(input->showsEllipsis());
        app().stage()->scene().clearFocus();
        EXPECT_EQ(input->showsEllipsis(), c.cut);
    }
}
}  // namespace
