/*
 * Checks two substitution helpers and a trim against tables of texts. StringUtil fills numbered
 * placeholders from a list and replaces each occurrence; StringUtils fills named ones from a map
 * and replaces just the first.
 */
#include <gtest/gtest.h>

#include "base/StringUtil.h"
#include "text/StringUtils.h"

TEST(StringUtilTest, SubstituteReplacesNumberedPlaceholdersRoundByRound) {
    struct Case {
        QString text;
        QStringList values;
        QString expected;
    };
    // Round n replaces {n} throughout the text as it then stands. "{0}{1}" becomes "{1}{1}" and
    // then "bb", whereas "{1}{0}" becomes "{1}a" and then "{0}a", as round 0 is over. The closing
    // brace belongs to the match, so round 1 leaves "{10}" alone.
    const Case cases[] = {
        {"", {"x"}, ""},
        {"{0} and {0}", {"a"}, "a and a"},             // every occurrence
        {"{0}{1}", {"{1}", "b"}, "bb"},                 // {0}'s value is replaced in round 1
        {"{1}{0}", {"a", "{0}"}, "{0}a"},               // ...but a later round's value is not
        {"{0} {2}", {"a"}, "a {2}"},                    // no value: the placeholder stays
        {"{10}", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, "k"},
        {"no placeholders", {"a"}, "no placeholders"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtil::substitute(c.text, c.values), c.expected) << c.text.toStdString();
    // Values may also be passed directly with mixed types; numbers and booleans are turned into
    // text.
    EXPECT_EQ(StringUtil::substitute("{0}/{1}/{2}", 2019, 3.5, true), "2019/3.5/true");
}

TEST(StringUtilTest, TrimDropsTheFiveBlanksOnTheChosenSides) {
    struct Case {
        QString text;
        bool left, right;
        QString expected;
    };
    const Case cases[] = {
        {" \t\r\n\fa b\f\n\r\t ", true, true, "a b"},
        {"  a  ", true, false, "a  "},
        {"  a  ", false, true, "  a"},
        {"  a  ", false, false, "  a  "},
        {" \t\r\n\f", true, true, ""},
        {" \t ", false, false, ""},  // blanks only give the empty text whatever the sides
        {"", true, true, ""},
        {"\va\v", true, true, "\va\v"},  // a vertical tab is no blank here
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtil::trim(c.text, c.left, c.right), c.expected)
            << c.text.toStdString() << " " << c.left << c.right;
}

TEST(StringUtilsTest, SubstituteReplacesTheFirstNamedPlaceholderOnly) {
    EXPECT_EQ(StringUtils::substitute("{site} and {site}", {{"site", "www.x"}}), "www.x and {site}");
    // Map values need not be strings: the number 1 is written as "1".
    EXPECT_EQ(StringUtils::substitute("{a}-{b}", {{"a", 1}, {"b", "two"}}), "1-two");
    EXPECT_EQ(StringUtils::substitute("{missing} stays", {{"a", "x"}}), "{missing} stays");
    EXPECT_EQ(StringUtils::substitute("no context", {}), "no context");
    EXPECT_EQ(StringUtils::substitute("{ a}", {{"a", "x"}}), "{ a}") << "the braces hold the name exactly";
}
