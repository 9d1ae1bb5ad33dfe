/*
 * Checks how stored DIY button data of any shape is turned into a valid list of records. Small
 * builders make stored maps and lists, each test damages them in one way, and the repair returns
 * the records together with a list of the problems it found. The shared validity check states what
 * must hold of a result: one to twenty whole pages of 18, indexes in order, and known colours and
 * types. Each test then adds what is particular to its own damage, such as which slot a record
 * lands in.
 */
#include <gtest/gtest.h>

#include "screens/diy/DiyRecordRepair.h"
#include "DiyTestSupport.h"

namespace {
// Builds one record in its stored form. The defaults give a filled, plain text button, so a blank
// one needs an empty name, colour 0 and an explicit empty message.
QVariantMap rec(const QString& name, int color, int index, const QString& message = "m",
                const QString& type = "chars") {
    return {{"name", name}, {"message", message}, {"type", type}, {"color", color}, {"index", index}};
}

// A stored list of `count` configured records named after their index.
QVariantList list(int count) {
    QVariantList l;
    // Indexes start at 1 and match the positions, and colours stay within 1 to 10: "b9" has colour
    // 10 and "b10" has colour 1.
    for (int i = 1; i <= count; ++i) l << rec(QString("b%1").arg(i), 1 + i % 10, i);
    return l;
}

QStringList names(const QList<DiyButtonRecord>& records) {
    QStringList out;
    for (const auto& r : records) out << r.name;
    return out;
}

// States the rules for a repaired list. A failed ASSERT leaves only this helper and not the test
// that called it, so tests that read far into the list assert its size again themselves.
void expectValid(const QList<DiyButtonRecord>& records) {
    ASSERT_GE(records.size(), 18);
    ASSERT_LE(records.size(), 360);
    EXPECT_EQ(records.size() % 18, 0);
    for (int i = 0; i < records.size(); ++i) {
        // The index is always the position plus one, whatever was stored.
        EXPECT_EQ(records[i].index, i + 1);
        // Colour 0 is allowed here because blank slots carry it.
        EXPECT_GE(records[i].color, 0);
        EXPECT_LE(records[i].color, 10);
        EXPECT_TRUE(records[i].type == "chars" || records[i].type == "Hexadecimal");
    }
}
}  // namespace

TEST(DiyRecordRepairTest, AValidListComesBackUnchangedAndUnreported) {
    QVariantList stored = list(36);
    // Position 4 gets index 5 and the other type, so that both types are seen to pass through
    // untouched.
    stored[4] = rec("hex", 3, 5, "FF", "Hexadecimal");
    const auto r = DiyRecordRepair::repair(stored);
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join("\n").toStdString();
    ASSERT_EQ(r.records.size(), 36);
    EXPECT_EQ(r.records[4].type, "Hexadecimal");
    EXPECT_EQ(r.records[4].message, "FF");
    // Comparing the maps covers all stored fields at once, in the form in which they would be
    // written back.
    for (int i = 0; i < 36; ++i) EXPECT_EQ(r.records[i].toMap(), stored[i].toMap());
}

TEST(DiyRecordRepairTest, NothingUsableGivesOneEmptyPage) {
    // A missing value is normal and is not reported. Anything else that holds no record is, even
    // an empty list, though the resulting page is the same.
    const struct {
        const char* what;
        QVariant stored;
        bool reported;
    } cases[] = {
        {"absent", QVariant(), false},
        {"text", QVariant("hello"), true},
        {"number", QVariant(17), true},
        {"empty list", QVariantList(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = DiyRecordRepair::repair(c.stored);
        expectValid(r.records);
        EXPECT_EQ(r.records.size(), 18);
        for (const auto& b : r.records) EXPECT_TRUE(b.isBlank());
        EXPECT_EQ(!r.problems.isEmpty(), c.reported);
    }
}

TEST(DiyRecordRepairTest, WrongLengthIsPaddedToWholePagesKeepingEveryRecord) {
    // The counts lie on either side of whole pages: 1 and 17 grow to 18, 19 and 35 to 36, and 37
    // to 54.
    for (int count : {1, 17, 19, 35, 37}) {
        SCOPED_TRACE(count);
        const auto r = DiyRecordRepair::repair(list(count));
        expectValid(r.records);
        EXPECT_EQ(r.records.size(), DiyRecordRepair::pagesFor(count) * 18);
        // The last stored record must still be at its own place, as padding is added behind it.
        EXPECT_EQ(r.records[count - 1].name, QString("b%1").arg(count));
        EXPECT_TRUE(r.records.last().isBlank() || count % 18 == 0);
        EXPECT_FALSE(r.problems.isEmpty());
    }
}

TEST(DiyRecordRepairTest, DamagedFieldsAreRepairedOneByOne) {
    // A colour that cannot be used becomes 1 when the record has a name or message and 0 when it
    // has neither. Numbers are accepted as text or as a whole double, so "4" gives 4 and 7.0 gives
    // 7, but 2.5 counts as unusable.
    const struct {
        const char* what;
        QVariantMap stored;
        DiyButtonRecord expected;  // index is the place, 1
    } cases[] = {
        {"no fields", {}, {"", "", "chars", 0, 1}},
        {"no colour, but a message", {{"message", "go"}}, {"", "go", "chars", 1, 1}},
        {"colour as text", {{"name", "a"}, {"color", "4"}}, {"a", "", "chars", 4, 1}},
        {"colour out of range, filled in", {{"name", "a"}, {"color", 42}}, {"a", "", "chars", 1, 1}},
        {"colour out of range, blank", {{"color", -3}}, {"", "", "chars", 0, 1}},
        {"colour not a number", {{"message", "x"}, {"color", "red"}}, {"", "x", "chars", 1, 1}},
        {"colour a fraction", {{"message", "x"}, {"color", 2.5}}, {"", "x", "chars", 1, 1}},
        {"colour a whole double", {{"message", "x"}, {"color", 7.0}}, {"", "x", "chars", 7, 1}},
        {"name a number", {{"name", 12}, {"color", 2}}, {"12", "", "chars", 2, 1}},
        {"message a list", {{"message", QVariantList{1, 2}}, {"color", 2}}, {"", "", "chars", 2, 1}},
        // Any type but "chars" is the hexadecimal one; only a missing type is "chars".
        {"unknown type", {{"message", "x"}, {"color", 2}, {"type", "hex"}}, {"", "x", "Hexadecimal", 2, 1}},
        {"chars in capitals", {{"message", "x"}, {"color", 2}, {"type", "CHARS"}}, {"", "x", "Hexadecimal", 2, 1}},
        {"empty type", {{"message", "x"}, {"color", 2}, {"type", ""}}, {"", "x", "Hexadecimal", 2, 1}},
        {"type a number", {{"message", "x"}, {"color", 2}, {"type", 5}}, {"", "x", "Hexadecimal", 2, 1}},
        {"no type", {{"message", "x"}, {"color", 2}}, {"", "x", "chars", 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each map is the only element of its list, so the repaired record is at position 0 and
        // the rest of the page is padding.
        const auto r = DiyRecordRepair::repair(QVariantList{c.stored});
        expectValid(r.records);
        EXPECT_EQ(r.records[0], c.expected);
        EXPECT_FALSE(r.problems.isEmpty());
    }
}

TEST(DiyRecordRepairTest, ElementsThatAreNoRecordsLeaveTheirSlotEmptyAndTheOthersInPlace) {
    // Replaces two elements without changing the length. The remaining indexes are still distinct,
    // and "b5" must stay at position 4 and not move up into the gap.
    QVariantList stored = list(18);
    stored[3] = QString("garbage");
    stored[7] = 99;
    const auto r = DiyRecordRepair::repair(stored);
    expectValid(r.records);
    ASSERT_EQ(r.records.size(), 18);
    EXPECT_TRUE(r.records[3].isBlank());
    EXPECT_TRUE(r.records[7].isBlank());
    EXPECT_EQ(r.records[4].name, "b5");
    EXPECT_EQ(r.records[17].name, "b18");
    // At least one problem for each of the two bad elements; the repair may report more.
    EXPECT_GE(r.problems.size(), 2);
}

TEST(DiyRecordRepairTest, ConsistentIndexesChooseTheSlotsAndBrokenOnesFallBackToTheOrder) {
    // Distinct valid indexes, stored out of order and with a hole: each goes to its slot.
    const auto shuffled = DiyRecordRepair::repair(QVariantList{rec("c", 1, 3), rec("a", 1, 1), rec("t", 1, 20)});
    expectValid(shuffled.records);
    // The highest index decides the length: 20 lies on the second page, so three records give 36
    // slots. Index 20 is position 19, and the hole at index 2 stays blank.
    ASSERT_EQ(shuffled.records.size(), 36);
    EXPECT_EQ(shuffled.records[0].name, "a");
    EXPECT_EQ(shuffled.records[2].name, "c");
    EXPECT_EQ(shuffled.records[19].name, "t");
    EXPECT_TRUE(shuffled.records[1].isBlank());

    // A duplicate index: the list order decides, and everything is renumbered.
    const auto duplicate = DiyRecordRepair::repair(QVariantList{rec("x", 1, 2), rec("y", 1, 2), rec("z", 1, 0)});
    expectValid(duplicate.records);
    // With index 2 given twice and 0 out of range, no stored index is used, not even a valid one.
    // The three records take positions 0 to 2 in list order.
    EXPECT_EQ(names(duplicate.records).mid(0, 3), QStringList({"x", "y", "z"}));
    EXPECT_FALSE(duplicate.problems.isEmpty());
}

TEST(DiyRecordRepairTest, OneRecordInsteadOfAListIsKept) {
    // The map itself is passed, not a list holding it; it is kept as the first button, and the odd
    // form is reported.
    const auto r = DiyRecordRepair::repair(rec("solo", 5, 1));
    expectValid(r.records);
    EXPECT_EQ(r.records[0].name, "solo");
    EXPECT_FALSE(r.problems.isEmpty());
}

TEST(DiyRecordRepairTest, MoreThanTwentyPagesDropBlankPagesFirstThenTheLastButtons) {
    // There are 396 records on 22 pages. Blanking two pages leaves exactly the 20 allowed, so no
    // configured button has to go.
    QVariantList withBlank = list(22 * 18);
    for (int i = 2 * 18; i < 3 * 18; ++i) withBlank[i] = rec("", 0, i + 1, "");  // page 3
    for (int i = 9 * 18; i < 10 * 18; ++i) withBlank[i] = rec("", 0, i + 1, "");  // page 10
    const auto r = DiyRecordRepair::repair(withBlank);
    expectValid(r.records);
    ASSERT_EQ(r.records.size(), 360);
    // Page 3 held positions 36 to 53, so "b55" moves from position 54 to 36. The very last button,
    // "b396", survives because only blank pages were dropped.
    EXPECT_EQ(r.records[2 * 18].name, "b55") << "page 4 moved up to page 3";
    EXPECT_EQ(r.records.last().name, QString("b%1").arg(22 * 18));

    // Here 21 full pages leave no blank one to drop, so the last 18 buttons, "b361" to "b378", are
    // lost.
    const auto full = DiyRecordRepair::repair(list(21 * 18));
    expectValid(full.records);
    ASSERT_EQ(full.records.size(), 360);
    EXPECT_EQ(full.records.last().name, "b360");
    EXPECT_TRUE(full.problems.join("\n").contains("b361")) << "what had to go is named in the log";
}

TEST(DiyRecordRepairTest, NormaliseKeepsAnAppendedRecordOnItsOwnPlace) {
    QList<DiyButtonRecord> records;
    // This test starts from records rather than stored variants, with one empty page before the
    // appended record.
    for (int i = 1; i <= 18; ++i) records << DiyButtonRecord::empty(i);
    records << DiyButtonRecord{"late", "go", "chars", 2, 20};
    const auto r = DiyRecordRepair::normalise(records);
    expectValid(r.records);
    ASSERT_EQ(r.records.size(), 36);
    // The record is the nineteenth in the list, at position 18, but its index 20 puts it at
    // position 19. Going by list order would move it one slot forward.
    EXPECT_EQ(r.records[19].name, "late");
}
