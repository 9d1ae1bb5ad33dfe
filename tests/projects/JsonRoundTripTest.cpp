// Writing a value and reading the text back gives a value that writes the same text, byte for
// byte: for every layout rule, for awkward texts and for self-writing objects.
#include <gtest/gtest.h>

#include "JsonTestValues.h"

namespace {

// The keys go against the alphabet, zeta before alpha, so a reader that sorted them would change
// the text and fail the test.
class TwoKeys final : public JsonWritable {
public:
    void writeJSON(JsonUtil& json) const override {
        json.writeKeyValue("zeta", L(1.25, -40.5));
        json.writeKeyValue("alpha", O({{"inner", L(O({}), O({{"x", nullptr}}))}}));
    }
};

// An ASSERT ends only this helper, so when one value cannot be read back the caller's loop still
// goes on to the next case.
void expectRoundTrip(const JsonValue& v, const char* what) {
    const QString first = JsonUtil::stringify(v);
    const JsonUtil::Parsed back = JsonUtil::parse(first);
    ASSERT_TRUE(back.ok()) << what << ": " << back.error.left(200).toStdString();
    EXPECT_EQ(JsonUtil::stringify(back.value), first) << what;
}

}  // namespace

TEST(JsonRoundTripTest, LayoutsReadBackToTheSameText) {
    // The lists of this stack hold 2 + 1 + 2 + 1 + 4 + 1 + 1 + 1 = 13 elements, the most that stay
    // on one line; the script around it adds 3 and breaks.
    const JsonValue stack = L(L("whenGreenFlag"), L("doForever", L(L("doIfElse", L("getObstacle"), L(L("stop")), nullptr))));
    const struct {
        const char* what;
        JsonValue value;
    } cases[] = {
        {"a script list", L(L(40, 30, stack), L(12.5, -3.75, L(L("whenGreenFlag"))))},
        {"13 elements", L(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)},
        {"14 elements", L(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14)},
        {"objects in lists in objects", O({{"v", L(O({{"name", "a"}, {"value", 0}}), O({}))}, {"e", O({})}})},
        {"numbers of every form", L(0, -1, 0.1, 1e21, 1e-7, 5e-324, 123456789012345680000.0, 1e20)},
        {"a bare text", "x"},
        {"null", nullptr},
    };
    for (const auto& c : cases) expectRoundTrip(c.value, c.what);
}

TEST(JsonRoundTripTest, TextsSurviveWithEveryCharacter) {
    QString everyCode;
    for (int c = 0; c < 0x300; ++c) everyCode += QChar(c);
    QString long10k;
    // The piece is 18 UTF-16 units long, so 556 copies make 10008. Cut to 10000, the text ends 10
    // units into a copy, after the line feed, and no surrogate pair is split.
    const QString piece = QString::fromUtf8("a\"b'c\\d/e\nf\tg\rü日😀");
    while (long10k.size() < 10000) long10k += piece;
    long10k.truncate(10000);
    const QString texts[] = {
        "say \"hi\"", "it's", "back\\slash\\", "line\nbreak\r\n", QString::fromUtf8("Grüße, 日本語, Привет"),
        "1/2 // not a comment /* nor this */", everyCode, long10k, "",
    };
    for (const QString& t : texts) {
        const QString written = JsonUtil::stringify(L(t, O({{"k", t}})));
        const JsonUtil::Parsed back = JsonUtil::parse(written);
        ASSERT_TRUE(back.ok()) << back.error.left(200).toStdString();
        // The list element is compared with the text itself; the copy under "k" is covered by
        // comparing the two written forms.
        EXPECT_EQ(back.value.toList().at(0).toString(), t);
        EXPECT_EQ(JsonUtil::stringify(back.value), written);
    }
}

TEST(JsonRoundTripTest, NotFiniteNumbersBecomeZeroOnce) {
    const QString written = JsonUtil::stringify(L(std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()));
    EXPECT_EQ(written, "[0, 0]");
    // The numbers are lost at the first writing; from then on the text holds plain zeros.
    EXPECT_EQ(JsonUtil::stringify(readOk(written)), written);
}

TEST(JsonRoundTripTest, ASelfWritingObjectReadsBackAsAPlainObjectInItsOrder) {
    const TwoKeys object;
    const QString written = JsonUtil::stringify(object);
    const JsonValue back = readOk(written);
    // Another kind of value would give an empty object, whose front() must not be read, so the
    // test stops here.
    ASSERT_TRUE(back.isObject());
    EXPECT_EQ(back.toObject().entries().front().key, "zeta");
    EXPECT_EQ(JsonUtil::stringify(back), written);
}

TEST(JsonRoundTripTest, AHandWrittenProjectTextIsRewrittenInTheHouseLayout) {
    // A comma stands before the closing bracket of the stack, of the script list and of the
    // object; all three go, along with the comment.
    const QString messy = "{ \"objName\": \"demo\", // a comment\n \"scripts\": [[40, 30, [[\"whenGreenFlag\"],]],], }";
    EXPECT_EQ(JsonUtil::stringify(readOk(messy)).toStdString(),
              "{\n\t\"objName\": \"demo\",\n\t\"scripts\": [[40, 30, [[\"whenGreenFlag\"]]]]\n}");
}
