/*
 * Checks the JSON text that a command object builds from chained calls. The first test compares
 * whole texts, which fixes the order of the members and the form of the numbers. The other two
 * read the text back with Qt's JSON parser and expect the same string or number that went in.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "protocol/CommandObject.h"

namespace {
struct Case {
    const char* what;
    CommandObject object;
    const char* json;
};
}  // namespace

// H is the serial and comes first, though it is set after the number N. The data members are
// numbered D1, D2 and so on in the order of the calls, and T comes last. H is left out only when
// no serial was set: serial 0 is still written.
TEST(CommandObjectTest, WritesCompactMembersInOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"a block request with its serial", CommandObject(21).serial(7).data(2), R"({"H":7,"N":21,"D1":2})"},
        {"no serial, no data", CommandObject(110), R"({"N":110})"},
        {"remote drive", CommandObject(2).data(3).data(250), R"({"N":2,"D1":3,"D2":250})"},
        {"duration after the data", CommandObject(4).serial(3).data(1).data(150).duration(qint64(2)),
         R"({"H":3,"N":4,"D1":1,"D2":150,"T":2})"},
        {"serial 0 is written", CommandObject(5).serial(0), R"({"H":0,"N":5})"},
        {"largest serial", CommandObject(1).serial(4294967295u), R"({"H":4294967295,"N":1})"},
        {"unsigned wrap stays whole", CommandObject(1).data(qint64(4294967295)), R"({"N":1,"D1":4294967295})"},
        {"negative integer", CommandObject(6).data(-1), R"({"N":6,"D1":-1})"},
        {"a whole real has no point", CommandObject(6).data(90.0), R"({"N":6,"D1":90})"},
        {"shortest round trip", CommandObject(6).data(0.1).data(2.5).data(1.0 / 3),
         R"({"N":6,"D1":0.1,"D2":2.5,"D3":0.3333333333333333})"},
        {"exponent forms", CommandObject(6).data(1e21).data(1.5e-7).data(0.000001),
         R"({"N":6,"D1":1e+21,"D2":1.5e-7,"D3":0.000001})"},
        {"negative zero is 0", CommandObject(6).data(-0.0), R"({"N":6,"D1":0})"},
        {"a Boolean member", CommandObject(8).data(true).data(false), R"({"N":8,"D1":true,"D2":false})"},
        {"not a number is null", CommandObject(4).data(1).duration(nan), R"({"N":4,"D1":1,"T":null})"},
        {"infinity is null", CommandObject(4).data(inf).data(-inf), R"({"N":4,"D1":null,"D2":null})"},
        {"a text member is a string", CommandObject(104).data("150"), R"({"N":104,"D1":"150"})"},
        {"four data members", CommandObject(8).data(0).data(255).data(128).data(0),
         R"({"N":8,"D1":0,"D2":255,"D3":128,"D4":0})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.object.toJson().toStdString(), c.json) << c.what;
}

TEST(CommandObjectTest, TextsAreEscapedAsJsonStrings) {
    const QString tricky = QString::fromUtf8("a\"b\\c\nd\te\x01 ü/");
    const QString json = CommandObject(104).data(tricky).toJson();
    EXPECT_EQ(json, QString::fromUtf8("{\"N\":104,\"D1\":\"a\\\"b\\\\c\\nd\\te\\u0001 ü/\"}"));
    // A standard reader gets the same text back.
    const QJsonObject back = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(back.value("D1").toString(), tricky);
}

TEST(CommandObjectTest, NumbersReadBackToTheSameValue) {
    // The last two values are the smallest and the largest positive double. The comparison is
    // exact, so losing even one digit that matters fails.
    for (double v : {0.1, 1e-7, 123456.789, 1e21, -0.5, 5e-324, 1.7976931348623157e308}) {
        const QString json = CommandObject(1).data(v).toJson();
        const QJsonObject back = QJsonDocument::fromJson(json.toUtf8()).object();
        // Text that does not parse gives an empty object, whose D1 would read as 0 and hide the
        // real cause.
        ASSERT_FALSE(back.isEmpty()) << json.toStdString();
        EXPECT_EQ(back.value("D1").toDouble(), v) << json.toStdString();
    }
}
