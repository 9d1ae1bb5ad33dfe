#include <gtest/gtest.h>

#include "program/Block.h"
#include "program/BlockArg.h"

namespace {

struct TokenCase {
    const char* spec;
    QStringList tokens;
};

TEST(Tokenizer, SplitsTheWayTemplatesRead) {
    const TokenCase cases[] = {
        {"Move %m.direction ,speed %n", {"Move", "%m.direction", ",speed", "%n"}},
        {"forever", {"forever"}},
        {"", {}},
        {"  a\t\nb  ", {"a", "b"}},
        {"is %n?", {"is", "%n", "?"}},               // a question mark after a slot is a label
        {"%n-%n", {"%n", "-", "%n"}},
        {"a%nb", {"a", "%nb"}},                      // "%" starts a token inside a word
        {"50\\%off", {"50\\%off"}},                  // an escaped "%" stays in the word
        {"a\\ b", {"a\\ b"}},                        // an escaped blank joins
        {"%m.x?y", {"%m.x", "?y"}},
        {"wait? %n", {"wait?", "%n"}},                // "?" only ends a token that starts with "%"
        {"%%", {"%", "%"}},
        {"trail\\", {"trail\\"}},
        {"when @greenFlag clicked", {"when", "@greenFlag", "clicked"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Block::tokenize(QString::fromUtf8(c.spec)), c.tokens) << c.spec;
}

TEST(Tokenizer, UnescapeKeepsTheCharacterAfterABackslash) {
    EXPECT_EQ(Block::unescape(QStringLiteral("50\\%off")), QStringLiteral("50%off"));
    EXPECT_EQ(Block::unescape(QStringLiteral("a\\\\b")), QStringLiteral("a\\b"));
    EXPECT_EQ(Block::unescape(QStringLiteral("end\\")), QStringLiteral("end"));
}

struct ItemCase {
    const char* spec;
    // One letter per item: L label, I icon, or the slot kind letter.
    const char* kinds;
    QStringList texts;  // label texts / icon names / menu names, in order
};

QString kindsOf(const Block& b, QStringList* texts) {
    QString out;
    for (const Block::Item& it : b.labelsAndArgs()) {
        switch (it.kind) {
        case Block::Item::Label: out += 'L'; *texts << it.text; break;
        case Block::Item::Icon: out += 'I'; *texts << it.text; break;
        case Block::Item::Slot: out += it.slot->type; *texts << it.slot->menuName; break;
        case Block::Item::Reporter: out += 'R'; break;
        }
    }
    return out;
}

TEST(Tokenizer, TokensBecomeItems) {
    const ItemCase cases[] = {
        {"Move %m.direction ,speed %n", "LmLn", {"Move", "direction", ",speed", ""}},
        {"is %n?", "LnL", {"is", "", "?"}},
        {"50\\%off", "L", {"50%off"}},
        {"%b and %s", "bLs", {"", "and", ""}},
        {"%c %d.angle %p.hidden", "cdp", {"colorPicker", "angle", "hidden"}},
        {"%x %", "LL", {"%x", "%"}},                        // unknown kinds are words
        {"@greenFlag @rocket", "IL", {"greenFlag", "@rocket"}},  // no icon: shown as written
        {"forever", "L", {"forever"}},
    };
    for (const auto& c : cases) {
        Block b(QString::fromUtf8(c.spec));
        QStringList texts;
        EXPECT_EQ(kindsOf(b, &texts), QString::fromUtf8(c.kinds)) << c.spec;
        EXPECT_EQ(texts, c.texts) << c.spec;
    }
}

TEST(Tokenizer, ArgTypesRememberTheToken) {
    Block b(QStringLiteral("go %m.direction %n"));
    ASSERT_EQ(b.args().size(), 2);
    EXPECT_EQ(b.argType(b.args()[0].slot), QStringLiteral("%m.direction"));
    EXPECT_EQ(b.argType(b.args()[1].slot), QStringLiteral("%n"));
    Block other(QStringLiteral("x %n"));
    EXPECT_EQ(b.argType(other.args()[0].slot), QString());
    EXPECT_TRUE(Block(QStringLiteral("forever"), QStringLiteral("c")).args().isEmpty());
}

}  // namespace
