// The writer's layout: which lists break over lines, tabs and line ends around objects, numbers
// by the ECMAScript rule and the escaping of texts.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "JsonTestValues.h"

namespace {

// A self-writing object with two fixed keys, as a variable writes itself.
class FakeVariable final : public JsonWritable {
public:
    explicit FakeVariable(QString n) : name(std::move(n)) {}
    // Only the pairs are written here; the braces, commas and tabs around them come from JsonUtil,
    // since they depend on how deep the object stands.
    void writeJSON(JsonUtil& json) const override {
        json.writeKeyValue("name", name);
        json.writeKeyValue("value", 0);
        json.writeKeyValue("isPersistent", false);
    }
    QString name;
};

// A self-writing object that writes a list of self-writing objects, as the program does.
class FakeProgram final : public JsonWritable {
public:
    void writeJSON(JsonUtil& json) const override {
        json.writeKeyValue("objName", name);
        // Without variables the key is left out rather than written with an empty list; the
        // scripts below follow the same rule.
        if (!variables.empty()) {
            JsonList list;
            // The list gets the address of the element in `variables`, so the loop must go by
            // reference: a loop copy would be gone before the list is written.
            for (const FakeVariable& v : variables) list.push_back(&v);
            json.writeKeyValue("variables", list);
        }
        if (!scripts.toList().empty()) json.writeKeyValue("scripts", scripts);
    }
    QString name = "unnamed";
    std::vector<FakeVariable> variables;
    JsonValue scripts = JsonList{};
};

JsonValue greenFlagScript() { return L(40, 30, L(L("whenGreenFlag"))); }

}  // namespace

TEST(JsonWriterTest, TheRepeatExampleIsSixLines) {
    FakeProgram program;
    // The stack's lists hold 2 + 1 + 3 + 2 + 3 + 2 = 13 elements and stay on one line. The script
    // around them comes to 16 and the script list to 17, so both break; the script list has one
    // element and therefore no comma to break after. The script's elements stand at three tabs:
    // one for the object, one for each broken list.
    program.scripts = L(L(40, 30,
                          L(L("whenGreenFlag"),
                            L("doRepeat", "10",
                              L(L("movingDirection", "forward", "200"), L("wait:elapsed:from:", "1"))))));
    EXPECT_EQ(JsonUtil::stringify(program).toStdString(),
              "{\n"
              "\t\"objName\": \"unnamed\",\n"
              "\t\"scripts\": [[40,\n"
              "\t\t\t30,\n"
              "\t\t\t[[\"whenGreenFlag\"], [\"doRepeat\", \"10\", [[\"movingDirection\", \"forward\", \"200\"], "
              "[\"wait:elapsed:from:\", \"1\"]]]]]]\n"
              "}");
}

TEST(JsonWriterTest, TheEmptyProjectIsFourLines) {
    FakeProgram program;
    // The script list counts 1 + 3 + 1 + 1 = 6 elements, well within 13, so the whole value stays
    // beside its key.
    program.scripts = L(greenFlagScript());
    EXPECT_EQ(JsonUtil::stringify(program).toStdString(),
              "{\n\t\"objName\": \"unnamed\",\n\t\"scripts\": [[40, 30, [[\"whenGreenFlag\"]]]]\n}");
}

TEST(JsonWriterTest, AListOfObjectsIsAlwaysBrokenWithTheBracketAfterTheLastBrace) {
    FakeProgram program;
    program.name = "x";
    // Two elements would fit on one line by count; it is the objects that break the list. Each
    // object stands one level below the list, so its keys have three tabs and its closing brace
    // two.
    program.variables = {FakeVariable("Variable1"), FakeVariable("Variable2")};
    program.scripts = L(greenFlagScript());
    EXPECT_EQ(JsonUtil::stringify(program).toStdString(),
              "{\n"
              "\t\"objName\": \"x\",\n"
              "\t\"variables\": [{\n"
              "\t\t\t\"name\": \"Variable1\",\n"
              "\t\t\t\"value\": 0,\n"
              "\t\t\t\"isPersistent\": false\n"
              "\t\t},\n"
              "\t\t{\n"
              "\t\t\t\"name\": \"Variable2\",\n"
              "\t\t\t\"value\": 0,\n"
              "\t\t\t\"isPersistent\": false\n"
              "\t\t}],\n"
              "\t\"scripts\": [[40, 30, [[\"whenGreenFlag\"]]]]\n"
              "}");
}

// A list's count is its own elements plus those of the lists nested in it, and up to 13 stay on
// one line. Each list is judged by its own count: 2 + 6 + 6 = 14 breaks the outer list, while the
// inner ones, with 6 each, stay whole.
TEST(JsonWriterTest, ListsBreakWhenTheirNestedCountsPassThirteen) {
    const struct {
        const char* what;
        JsonValue value;
        // Line ends come only after commas, never after the opening or before the closing bracket.
        // The deep case, where each list has one element, therefore shows no break whatever its
        // count.
        const char* json;
    } cases[] = {
        {"empty", L(), "[]"},
        {"13 flat", L(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13), "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]"},
        {"14 flat", L(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14),
         "[1,\n\t2,\n\t3,\n\t4,\n\t5,\n\t6,\n\t7,\n\t8,\n\t9,\n\t10,\n\t11,\n\t12,\n\t13,\n\t14]"},
        {"2 + 6 + 5 nested", L(L(1, 2, 3, 4, 5, 6), L(7, 8, 9, 10, 11)), "[[1, 2, 3, 4, 5, 6], [7, 8, 9, 10, 11]]"},
        {"2 + 6 + 6 nested: only the outer list breaks", L(L(1, 2, 3, 4, 5, 6), L(7, 8, 9, 10, 11, 12)),
         "[[1, 2, 3, 4, 5, 6],\n\t[7, 8, 9, 10, 11, 12]]"},
        {"empty lists count as elements", L(L(), L(), L(), L(), L(), L(), L(), L(), L(), L(), L(), L(), L()),
         "[[], [], [], [], [], [], [], [], [], [], [], [], []]"},
        {"deep counts add up", L(L(L(L(L(L(L(L(L(L(L(L(L(L(1)))))))))))))),
         "[[[[[[[[[[[[[[1]]]]]]]]]]]]]]"},
        {"a broken list inside a broken one is one tab deeper", L(1, L(2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)),
         "[1,\n\t[2,\n\t\t3,\n\t\t4,\n\t\t5,\n\t\t6,\n\t\t7,\n\t\t8,\n\t\t9,\n\t\t10,\n\t\t11,\n\t\t12,\n\t\t13,\n\t\t14,\n\t\t15]]"},
        {"an object anywhere breaks every list around it", L(1, L(O({}), 2)), "[1,\n\t[{\n\t\t},\n\t\t2]]"},
        {"null, booleans and texts are elements like numbers", L(nullptr, true, false, "a"),
         "[null, true, false, \"a\"]"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.value), c.json) << c.what;
}

// In formatted text even an object without keys takes two lines, a brace on each, and the closing
// brace stands at the indentation of the line that opened it.
TEST(JsonWriterTest, ObjectsPutEachKeyOnItsOwnLine) {
    const struct {
        const char* what;
        JsonValue value;
        const char* json;
    } cases[] = {
        {"empty", O({}), "{\n}"},
        {"keys in insertion order", O({{"b", 1}, {"a", 2}}), "{\n\t\"b\": 1,\n\t\"a\": 2\n}"},
        {"nested", O({{"a", O({{"b", 1}})}, {"c", L()}}), "{\n\t\"a\": {\n\t\t\"b\": 1\n\t},\n\t\"c\": []\n}"},
        {"an empty object inside closes at its own indentation", O({{"a", O({})}}), "{\n\t\"a\": {\n\t}\n}"},
        {"keys are written as they are", O({{"a/b\\", 1}}), "{\n\t\"a/b\\\": 1\n}"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.value), c.json) << c.what;
}

TEST(JsonWriterTest, UnformattedTextHasNoLineBreaks) {
    // Only the line ends and tabs go: the space after a comma or colon stays, and an object no
    // longer breaks the list around it.
    EXPECT_EQ(text(O({{"a", L(1, O({{"b", true}}))}, {"c", nullptr}}), false),
              "{\"a\": [1, {\"b\": true}], \"c\": null}");
    // Fourteen elements would break in formatted text; here the count has no effect.
    EXPECT_EQ(text(L(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14), false),
              "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14]");
}

TEST(JsonWriterTest, NumbersFollowTheEcmaScriptRule) {
    const double inf = std::numeric_limits<double>::infinity();
    // Numbers get the fewest digits that read back to the same double. Plain digits serve from
    // 1e-6 up to just below 1e21, and an exponent is used outside that range: 1e20 is written out,
    // 1e21 becomes 1e+21, 1e-7 stays 1e-7. Minus zero loses its sign. NaN and the infinities
    // become 0, where JSON.stringify would write null.
    const struct {
        double value;
        const char* json;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {200, "200"},
        {-1, "-1"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {100.5, "100.5"},
        {9007199254740992.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {-1.5e300, "-1.5e+300"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {1e-6, "0.000001"},
        {0.000001234, "0.000001234"},
        {1e-7, "1e-7"},
        {-1.5e-7, "-1.5e-7"},
        {123e-20, "1.23e-18"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {inf, "0"},
        {-inf, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.value), c.json) << c.json;
}

TEST(JsonWriterTest, TextsEscapeOnlyControlsQuotesBackslashesAndSlashes) {
    const struct {
        QString value;
        const char* json;
    } cases[] = {
        {"plain text", R"("plain text")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"it's", R"("it's")"},
        {"a\\b", R"("a\\b")"},
        {"1/2", R"("1\/2")"},
        {"tab\tline\nreturn\r", R"("tab\tline\nreturn\r")"},
        {QString(QChar(8)) + QChar(12) + QChar(1) + QChar(31) + QChar(0), R"("\u0008\u000c\u0001\u001f\u0000")"},
        {QString::fromUtf8("ü → 日本 \x7f"), "\"ü → 日本 \x7f\""},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.value), c.json) << c.json;
}
