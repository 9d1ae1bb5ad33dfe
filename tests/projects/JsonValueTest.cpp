// The value model: objects keep insertion order at any size, and QVariant values convert both ways.
#include <QVariantList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "JsonTestValues.h"

TEST(JsonValueTest, ObjectsKeepOrderAndReplaceInPlaceAtAnySize) {
    for (int size : {3, 15, 16, 17, 200}) {
        JsonObject o;
        // Keys go in from the highest down: size 3 gives 2, 1, 0, so the highest is at the front
        // and "1" at index size - 2.
        for (int k = size - 1; k >= 0; --k) o.insert(QString::number(k), k);
        o.insert("1", "again");
        o.insert(QString::number(size - 1), "first");
        // Both keys set again were there already, so the count stays and their entries keep their
        // places with the new values.
        ASSERT_EQ(o.size(), size);
        EXPECT_EQ(o.entries().front().key, QString::number(size - 1)) << size;
        EXPECT_EQ(o.entries().front().value, JsonValue("first")) << size;
        EXPECT_EQ(o.value(u"1"), JsonValue("again")) << size;
        EXPECT_EQ(o.entries()[size_t(size - 2)].key, "1") << size;
        EXPECT_EQ(o.find(u"missing"), nullptr) << size;
        EXPECT_TRUE(o.value(u"missing").isNull()) << size;

        // A copy answers lookups and takes new keys like the original.
        JsonObject copy = o;
        copy.insert("new", true);
        EXPECT_EQ(copy.value(u"0"), JsonValue(0));
        EXPECT_EQ(copy.entries().back().key, "new");
        EXPECT_FALSE(o.contains(u"new"));
    }
}

// The accessors do not convert between kinds: the text "5" is not a number and gives 0.
TEST(JsonValueTest, OtherKindsGiveEmptyContent) {
    const JsonValue number = 5;
    EXPECT_FALSE(number.toBool());
    EXPECT_EQ(number.toString(), QString());
    EXPECT_TRUE(number.toList().empty());
    EXPECT_TRUE(number.toObject().isEmpty());
    EXPECT_EQ(JsonValue("5").toNumber(), 0);
    // The cast selects the pointer to a self-writing object; a bare nullptr is the plain null
    // value used in other tests.
    EXPECT_TRUE(JsonValue(static_cast<const JsonWritable*>(nullptr)).isNull());
}

TEST(JsonValueTest, VariantsConvertBothWays) {
    const JsonValue v = L(1.5, "a", true, nullptr, O({{"k", L()}}));
    const QVariant variant = v.toVariant();
    const QVariantList list = variant.toList();
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0].toDouble(), 1.5);
    EXPECT_EQ(list[1].toString(), "a");
    EXPECT_EQ(list[2].typeId(), QMetaType::Bool);
    // Null becomes an invalid QVariant, which fromVariant below turns back into null.
    EXPECT_FALSE(list[3].isValid());
    EXPECT_EQ(JsonValue::fromVariant(variant), v);
    EXPECT_EQ(JsonValue::fromVariant(QVariant(7)), JsonValue(7));
    EXPECT_EQ(JsonValue::fromVariant(QVariant(QStringList{"x"})), L("x"));
}
