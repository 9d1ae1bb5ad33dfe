/*
 * Checks the reading of PO catalogues at three levels: cutting bytes into lines, taking the text
 * out of one line, and building the dictionary of a whole catalogue. Inputs are written as raw
 * bytes, so line ends, byte order marks and broken UTF-8 are exactly what the reader gets. The
 * expected results also pin down how malformed catalogues are read, since they must yield a
 * predictable dictionary instead of an error.
 */
#include <gtest/gtest.h>

#include "text/PoReader.h"
#include "text/TextLines.h"

namespace {
using Dict = QHash<QString, QString>;

const QByteArray kBom("\xEF\xBB\xBF");

// One small catalogue: a header, a comment, a plain entry, a split key and a split value.
QByteArray sample(const QByteArray& eol) {
    // Two entries open with an empty msgid. The first has nothing after it, so its key stays empty
    // and it is dropped as the header; the second gathers its key from the lines below, giving
    // "Connect your device now?". The fuzzy flag is a comment to the reader, so that entry is used
    // all the same.
    QByteArrayList lines{"# German catalogue",
                         "msgid \"\"",
                         "msgstr \"\"",
                         "\"Content-Type: text/plain; charset=UTF-8\\n\"",
                         "",
                         "msgid \"OK\"",
                         "msgstr \"OK\"",
                         "",
                         "#, fuzzy",
                         "msgid \"\"",
                         "\"Connect your \"",
                         "\"device now?\"",
                         "msgstr \"Jetzt ein \"",
                         "\"Ger\xC3\xA4t verbinden?\""};
    // join() puts line ends only between the lines, so the last one needs its own.
    return lines.join(eol) + eol;
}

const Dict kSample{{"OK", "OK"}, {"Connect your device now?", "Jetzt ein Gerät verbinden?"}};
}  // namespace

TEST(PoReaderTest, LineEndsAndByteOrderMarkReadTheSame) {
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        {"LF", sample("\n")},
        {"CR LF", sample("\r\n")},
        {"lone CR", sample("\r")},
        {"BOM and LF", kBom + sample("\n")},
        {"BOM and CR LF", kBom + sample("\r\n")},
        {"no final line end", sample("\n").chopped(1)},
        {"mixed", QByteArray(sample("\n")).replace("msgid \"OK\"\n", "msgid \"OK\"\r").replace("msgstr \"\"\n", "msgstr \"\"\r\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(PoReader::read(c.data), kSample) << c.name;
}

TEST(PoReaderTest, ByteOrderMarkIsOnlySkippedWhenWhole) {
    EXPECT_EQ(TextLines::split(kBom + "a\nb"), QStringList({"a", "b"}));
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xBB escape.
    EXPECT_EQ(TextLines::split("\xEF\xBB" "a").size(), 1) << "two bytes of a mark are data";
    // The first CR ends "a", the CR LF after it ends an empty line as one line end, and the final
    // LF ends another empty line without starting a new one.
    EXPECT_EQ(TextLines::split("a\r\r\nb\n\n"), QStringList({"a", "", "b", ""}));
    EXPECT_TRUE(TextLines::split("").isEmpty());
}

TEST(PoReaderTest, EntriesKeysAndValues) {
    struct Case {
        const char* name;
        QByteArray data;
        Dict expected;
    };
    // A line that starts with msgid or msgstr begins a new key or value, whatever follows the
    // word, so msgstr[1] replaces msgstr[0] and msgid_plural discards the key before it. Other
    // lines, apart from blanks and comments, add their text to whichever of the two is being read:
    // "word" after msgid "a" gives the key "aword".
    const Case cases[] = {
        {"the header entry is dropped", "msgid \"\"\nmsgstr \"Language: de\\n\"\n", {}},
        {"an empty msgstr is kept empty", "msgid \"Menu\"\nmsgstr \"\"\n", {{"Menu", ""}}},
        {"a later key replaces an earlier one", "msgid \"a\"\nmsgstr \"1\"\nmsgid \"a\"\nmsgstr \"2\"\n", {{"a", "2"}}},
        {"a key without msgstr is not stored", "msgid \"a\"\nmsgid \"b\"\nmsgstr \"B\"\n", {{"b", "B"}}},
        {"keywords in any letter case", "MsgID \"a\"\nMSGSTR \"A\"\n", {{"a", "A"}}},
        {"msgid_plural starts a new key", "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n",
         {{"many", "y"}}},
        {"indexed msgstr forms start a new value", "msgid \"k\"\nmsgstr[0] \"v0\"\nmsgstr[1] \"v1\"\n", {{"k", "v1"}}},
        {"any other keyword line extends what is read", "msgid \"a\"\nmsgstr \"A\"\nmsgctxt \"c\"\n", {{"a", "Ac"}}},
        {"lines before the first keyword are ignored", "\"stray\"\nplain words\nmsgid \"a\"\nmsgstr \"A\"\n", {{"a", "A"}}},
        {"comments and blank lines are dropped", "msgid \"a\"\n# note\n\n   \n#~ \"x\"\nmsgstr \"A\"\n", {{"a", "A"}}},
        {"surrounding blanks are trimmed", "  \tmsgid \"a\"  \n\f msgstr \"A\"\t\n", {{"a", "A"}}},
        {"a line without quotes gives its text after the first blank", "msgid a b\nmsgstr\tc d\n", {{"a b", "c d"}}},
        {"a line with neither quote nor blank gives itself", "msgid \"a\"\nword\nmsgstr \"A\"\n", {{"aword", "A"}}},
        {"a bare keyword gives itself", "msgid\nmsgstr \"A\"\n", {{"msgid", "A"}}},
        {"text after the closing quote is ignored", "msgid \"a\" trailing \"b\"\nmsgstr \"A\"x\n", {{"a", "A"}}},
        {"an unbalanced quote runs to the line's end", "msgid \"open\nmsgstr \"also open\n", {{"open", "also open"}}},
        {"no entries at all", "# only a comment\n\n", {}},
        {"no data", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PoReader::read(c.data), c.expected) << c.name;
}

TEST(PoReaderTest, EscapesInQuotedText) {
    struct Case {
        QString line;
        QString expected;
    };
    // Raw strings pass the backslashes on unchanged. In the row with only quotes and two
    // backslashes, the first escapes the second, so the quote after them still closes the text and
    // one backslash remains.
    const Case cases[] = {
        {R"(msgstr "a\nb")", "a\nb"},
        {R"(msgstr "tab\there\r")", "tab\there\r"},
        {R"(msgstr "say \"hi\" now")", "say \"hi\" now"},  // an escaped quote does not end the text
        {R"(msgstr "back\\slash")", "back\\slash"},
        {R"(msgstr "\x\u\a")", "xua"},                   // any other escaped character stands for itself
        {R"(msgstr "ends in \)", "ends in \\"},           // a final backslash stays
        {R"("\\")", "\\"},
        {R"(msgstr "")", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PoReader::quotedText(c.line), c.expected) << c.line.toStdString();
}

// The bytes FF and FE can never occur in UTF-8. The entry holding them is still stored, and the
// next one decodes as usual.
TEST(PoReaderTest, BrokenUtf8SpoilsOnlyItsOwnLine) {
    const QByteArray data = "msgid \"a\"\nmsgstr \"\xFF\xFE\"\nmsgid \"b\"\nmsgstr \"\xE6\x97\xA5\"\n";
    const Dict dict = PoReader::read(data);
    ASSERT_EQ(dict.size(), 2);
    EXPECT_EQ(dict.value("b"), QString::fromUtf8("日"));
    EXPECT_FALSE(dict.value("a").isEmpty()) << "the broken bytes decode to replacement characters";
}

TEST(PoReaderTest, LargeBrokenInputIsReadInOnePass) {
    // A catalogue cut off in the middle of a long value, with 100000 continuation lines.
    QByteArray data = "msgid \"k\"\nmsgstr \"\n";
    // Every line has an opening quote and no closing one, so it yields just its "x". The msgstr
    // line itself yields nothing, which makes the value exactly 100000 characters long.
    for (int i = 0; i < 100000; ++i) data += "\"x\n";
    const Dict dict = PoReader::read(data);
    EXPECT_EQ(dict.value("k").size(), 100000);
}
