// The character stream's reads at and past the end, and the splitting of block templates.
#include <gtest/gtest.h>

#include "text/ReadStream.h"

// Pins how a ReadStream moves through its text and how the static tokenize and unescape treat
// templates. Peeks leave the position alone, next stops at the end, and skip and nextString may
// carry the position beyond it, which later moves back have to count from.
TEST(ReadStreamTest, ReadsStopAtTheEndButMovesMayPassIt) {
    ReadStream s("ab");
    EXPECT_EQ(s.peek(), "a");
    EXPECT_EQ(s.peek2(), "b");
    EXPECT_EQ(s.next(), "a");
    EXPECT_EQ(s.peek2(), "");
    EXPECT_EQ(s.next(), "b");
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(s.next(), "");
    EXPECT_EQ(s.pos(), 2) << "next does not advance at the end";
    EXPECT_EQ(s.peek(), "");

    s.skip(-5);
    EXPECT_EQ(s.pos(), 0) << "moving back stops at the start";
    EXPECT_EQ(s.peekString(5), "ab");
    EXPECT_EQ(s.pos(), 0);
    s.skip(1);
    EXPECT_EQ(s.nextString(3), "b");
    EXPECT_EQ(s.pos(), 4) << "nextString advances by the full count";
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(s.peekString(2), "");
    // From 4 back to 1, so the b is read again. Had nextString stopped at 2, this would land on 0
    // and give a.
    s.skip(-3);
    EXPECT_EQ(s.next(), "b");
}

TEST(ReadStreamTest, SkipsEveryCodeUpTo32AsWhiteSpace) {
    ReadStream s(QString(QChar(1)) + "\t\n \x1f" + "x ");
    s.skipWhiteSpace();
    EXPECT_EQ(s.pos(), 5);
    EXPECT_EQ(s.next(), "x");
    s.skipWhiteSpace();
    EXPECT_TRUE(s.atEnd());
}

TEST(ReadStreamTest, TokenizesBlockTemplates) {
    // A % parameter ends at punctuation, so "%n?" gives two tokens, while a plain word keeps its
    // own, as "a-b?" does. A backslash keeps the next character in the word, be it a % or a space.
    const struct {
        const char* templ;
        QStringList tokens;
    } cases[] = {
        {"Move %m.direction ,speed %n", {"Move", "%m.direction", ",speed", "%n"}},
        {"forever", {"forever"}},
        {"   ", {}},
        {"distance %n?", {"distance", "%n", "?"}},
        {"%b and%s", {"%b", "and", "%s"}},
        {"%n-%n", {"%n", "-", "%n"}},
        {"%m.a-b", {"%m.a", "-b"}},
        {"a-b? x%", {"a-b?", "x", "%"}},
        {"50\\% done", {"50\\%", "done"}},
        {"a\\ b", {"a\\ b"}},
        {"end\\", {"end\\"}},
        {"when @greenFlag clicked", {"when", "@greenFlag", "clicked"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadStream::tokenize(c.templ), c.tokens) << c.templ;
}

TEST(ReadStreamTest, UnescapeKeepsTheCharacterAfterEachBackslash) {
    EXPECT_EQ(ReadStream::unescape("50\\%"), "50%");
    EXPECT_EQ(ReadStream::unescape("a\\\\b"), "a\\b");
    // A backslash with nothing after it is dropped.
    EXPECT_EQ(ReadStream::unescape("\\"), "");
    EXPECT_EQ(ReadStream::unescape("plain"), "plain");
}
