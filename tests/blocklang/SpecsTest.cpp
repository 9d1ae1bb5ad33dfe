// The block tables of the three models, the category table and the lookups other parts rely
// on: the table shapes the palette walks, first-row-wins lookups by op, and default values
// whose types the slots keep.
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "program/Specs.h"
#include "display/Globals.h"

namespace {
// Holding the table as a function pointer means kModels stores only addresses; a table is not
// asked for until a test calls it.
struct Model {
    const char* name;
    const QList<BlockSpec>& (*table)();
};
const Model kModels[] = {
    {"Pimlo", &Specs::commands_pimlo},
    {"Tarvik", &Specs::commands_Tarvik},
    {"Quillet", &Specs::commands_quillet},
};

// The slot kinds of a template in order: the letter after each unescaped "%".
QStringList slotKinds(const QString& spec) {
    // The lookbehind skips a "%" that follows a backslash, and only the kind letter is captured,
    // not a menu name after it. "Move %m.direction ,speed %n" gives m, n.
    static const QRegularExpression slot(QStringLiteral(R"((?<!\\)%([bcdmnsp]))"));
    QStringList kinds;
    for (auto it = slot.globalMatch(spec); it.hasNext();) kinds << it.next().captured(1);
    return kinds;
}

QStringList opsBeforeSeparators(const QList<BlockSpec>& table) {
    QStringList ops;
    // Starting at 1 keeps table[i - 1] valid. A separator in row 0 would therefore go unnoticed
    // here, which is why the table test checks the first row separately.
    for (qsizetype i = 1; i < table.size(); ++i)
        if (table[i].isSeparator()) ops << table[i - 1].op;
    return ops;
}

// The categories in the order the table visits them, each run of rows counted once.
QList<int> categoryRuns(const QList<BlockSpec>& table) {
    // Only the last run is compared, so a category that comes back later is listed again: rows of
    // 1, 4, 4, 6, 4 give 1, 4, 6, 4. Separators do not break a run.
    QList<int> runs;
    for (const BlockSpec& s : table)
        if (!s.isSeparator() && (runs.isEmpty() || runs.last() != s.category)) runs << s.category;
    return runs;
}

QList<BlockSpec> rowsOf(const QList<BlockSpec>& table, QSet<int> categories) {
    QList<BlockSpec> rows;
    for (const BlockSpec& s : table)
        if (!s.isSeparator() && categories.contains(s.category)) rows << s;
    return rows;
}

bool sameRow(const BlockSpec& a, const BlockSpec& b) {
    return a.spec == b.spec && a.type == b.type && a.category == b.category && a.op == b.op && a.defaults == b.defaults;
}
}  // namespace

TEST(SpecsTest, EachModelTableHasItsRowsGroupsAndSeparators) {
    // The ops that stand just before a separator in every table. Pimlo has one more separator,
    // after TurnOffSound, ahead of these nine.
    const QStringList shared{"wait:elapsed:from:", "doForever", "doUntil", "stopAll", "/", "randomFrom:to:", ">", "not", "rounded"};
    const struct {
        const QList<BlockSpec>& table;
        qsizetype rows;
        QList<int> runs;
        QStringList beforeSeparators;
    } cases[] = {
        {Specs::commands_pimlo(), 68, {1, 2, 3, 4, 5, 6, 7, 98, 99}, QStringList{"TurnOffSound"} + shared},
        {Specs::commands_Tarvik(), 56, {1, 2, 4, 5, 6, 7, 98, 99}, shared},
        {Specs::commands_quillet(), 46, {1, 2, 3, 4, 5, 6, 7}, shared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // The count includes separators: Pimlo's 68 rows are 58 blocks and 10 separators, Tarvik's
        // 56 are 47 and 9, Quillet's 46 are 37 and 9. Adding a block or a separator means changing
        // the number above.
        EXPECT_EQ(c.table.size(), c.rows);
        EXPECT_EQ(categoryRuns(c.table), c.runs);
        EXPECT_EQ(opsBeforeSeparators(c.table), c.beforeSeparators);
        EXPECT_EQ(c.table.first().op, "whenGreenFlag");
        EXPECT_FALSE(c.table.first().isSeparator());
    }
}

TEST(SpecsTest, ControlMathAndVariableRowsAreTheSameInEveryTable) {
    const QSet<int> shared{Specs::eventsCategory, Specs::controlCategory, Specs::operatorsCategory, Specs::dataCategory};
    const QList<BlockSpec> pimlo = rowsOf(Specs::commands_pimlo(), shared);
    // These 25 rows are the reference for the other tables. The ASSERT also keeps the comparison
    // below from passing on empty lists.
    ASSERT_EQ(pimlo.size(), 1 + 8 + 14 + 2);
    for (const auto& m : kModels) {
        const QList<BlockSpec> rows = rowsOf(m.table(), shared);
        // Sizes must agree before the loop, since it indexes both lists with the same i.
        ASSERT_EQ(rows.size(), pimlo.size()) << m.name;
        for (qsizetype i = 0; i < rows.size(); ++i) EXPECT_TRUE(sameRow(rows[i], pimlo[i])) << m.name << " " << rows[i].op.toStdString();
    }
    // The hidden categories 98 and 99 are compared apart from the shared ones, because only Pimlo
    // and Tarvik have them.
    const QList<BlockSpec> hiddenP = rowsOf(Specs::commands_pimlo(), {98, 99});
    const QList<BlockSpec> hiddenT = rowsOf(Specs::commands_Tarvik(), {98, 99});
    ASSERT_EQ(hiddenP.size(), 12);
    ASSERT_EQ(hiddenT.size(), 12);
    for (qsizetype i = 0; i < hiddenP.size(); ++i) EXPECT_TRUE(sameRow(hiddenP[i], hiddenT[i]));
    EXPECT_TRUE(rowsOf(Specs::commands_quillet(), {98, 99}).isEmpty());
}

TEST(SpecsTest, EveryRowIsWellFormed) {
    const QSet<QString> types{" ", "b", "r", "h", "c", "cf", "e", "f"};
    for (const auto& m : kModels) {
        for (const BlockSpec& s : m.table()) {
            // A separator may carry neither type nor defaults. It is skipped after that, since the
            // checks below apply to blocks only.
            if (s.isSeparator()) {
                EXPECT_TRUE(s.type.isEmpty() && s.defaults.isEmpty()) << m.name;
                continue;
            }
            const std::string where = std::string(m.name) + " " + s.op.toStdString();
            EXPECT_FALSE(s.spec.isEmpty()) << where;
            EXPECT_FALSE(s.op.isEmpty()) << where;
            EXPECT_TRUE(types.contains(s.type)) << where << " type \"" << s.type.toStdString() << "\"";
            // "Unknown" is what nameForCategory returns for an id outside the category table.
            // Hidden ids such as 98 get it too, so they have to be let through first.
            EXPECT_TRUE(Specs::isHiddenCategory(s.category) || Specs::nameForCategory(s.category) != "Unknown") << where;
            const QStringList kinds = slotKinds(s.spec);
            // A row may have fewer defaults than slots, as setVar:to: does with none, but never
            // more. The ASSERT also protects kinds[i] below.
            ASSERT_LE(s.defaults.size(), kinds.size()) << where;
            for (qsizetype i = 0; i < s.defaults.size(); ++i) {
                const int t = s.defaults[i].typeId();
                // Numbers must be written as doubles: 200.0 passes, while a plain 200 would be
                // stored as an int and fail.
                EXPECT_TRUE(t == QMetaType::Double || t == QMetaType::QString) << where << " default " << i;
                if (kinds[i] == "m") {
                    EXPECT_EQ(t, QMetaType::QString) << where << ": a menu default is one of its items";
                }
            }
        }
    }
}

TEST(SpecsTest, DefaultsKeepTheirTypes) {
    const struct {
        const QList<BlockSpec>& table;
        const char* op;
        QVariantList defaults;
    } cases[] = {
        {Specs::commands_Tarvik(), "ServoAngle", {QString("90")}},
        {Specs::commands_Tarvik(), "movingDirection", {QString("forward"), 200.0}},
        {Specs::commands_pimlo(), "playNoteForBeats:", {QString("Do"), QString("1")}},
        {Specs::commands_pimlo(), "setRGB:colorForSec", {QString("left"), 255.0, 0.0, 0.0, 1.0}},
        {Specs::commands_quillet(), "moveForSec", {QString("forward"), QString("medium"), 1.0}},
        {Specs::commands_quillet(), "+", {QString(""), QString("")}},
        {Specs::commands_quillet(), "computeFunction:of:", {QString("sqrt"), 9.0}},
        {Specs::commands_pimlo(), "doForLoop", {QString("v"), 10.0}},
        {Specs::commands_pimlo(), "setVar:to:", {}},
    };
    for (const auto& c : cases) {
        // The lookup returns a pointer to the row, or null when the table has no such op, so it is
        // asserted before use.
        const BlockSpec* s = Specs::specForOp(c.table, c.op);
        ASSERT_NE(s, nullptr) << c.op;
        ASSERT_EQ(s->defaults.size(), c.defaults.size()) << c.op;
        for (qsizetype i = 0; i < c.defaults.size(); ++i) {
            // QVariant can call an int and a double equal when their values match, so the types
            // are compared separately. It matters for text too: ServoAngle's default is the string
            // "90", not the number.
            EXPECT_EQ(s->defaults[i].typeId(), c.defaults[i].typeId()) << c.op << " default " << i;
            EXPECT_EQ(s->defaults[i], c.defaults[i]) << c.op << " default " << i;
        }
    }
}

TEST(SpecsTest, LookupByOpTakesTheFirstRow) {
    const struct {
        const QList<BlockSpec>& table;
        const char* op;
        const char* spec;  // null: no row
        int category;
    } cases[] = {
        {Specs::commands_Tarvik(), "stopAll", "stop all scripts", 4},
        {Specs::commands_pimlo(), "stopAll", "stop all scripts", 4},
        {Specs::commands_pimlo(), "COUNT", "noop", 99},
        {Specs::commands_Tarvik(), "doWhile", "while %b", 99},
        {Specs::commands_quillet(), "doWhile", nullptr, 0},
        {Specs::commands_quillet(), "stopMove", "stop move", 2},
        {Specs::commands_Tarvik(), "stopMove", "Stop move", 2},
        {Specs::commands_pimlo(), "stopMove", nullptr, 0},
        {Specs::commands_pimlo(), "doIfElse", "if %b then", 4},
        {Specs::commands_pimlo(), "", nullptr, 0},
        {Specs::commands_pimlo(), "-", "%n - %n", 6},  // not the separator "-"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const BlockSpec* s = Specs::specForOp(c.table, c.op);
        // In the cases without a row the category 0 is only a filler and is never compared.
        if (!c.spec) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->spec, c.spec);
        EXPECT_EQ(s->category, c.category);
    }
    // The spec "if %b then" says nothing of the else branch, so the type is what identifies the
    // row.
    EXPECT_EQ(Specs::specForOp(Specs::commands_pimlo(), "doIfElse")->type, "e") << "if-else is not taken for if";
}

TEST(SpecsTest, TheTableFollowsTheModelName) {
    EXPECT_EQ(&Specs::commandsFor("Tarvik"), &Specs::commands_Tarvik());
    EXPECT_EQ(&Specs::commandsFor("Pimlo"), &Specs::commands_pimlo());
    EXPECT_EQ(&Specs::commandsFor("Quillet"), &Specs::commands_quillet());
    // Names must match exactly: "tarvik" in lower case gets the same empty table as a model
    // without blocks.
    for (const char* other : {"Wendal", "Gosmer", "Dovrel", "tarvik", ""}) EXPECT_TRUE(Specs::commandsFor(other).isEmpty()) << other;

    // This is a plain TEST without a fixture, so it puts the global model back itself. The checks
    // in between are EXPECTs, which do not return early, so the last line is reached even when one
    // fails.
    const QString saved = Globals::currentDevive;
    Globals::currentDevive = "Quillet";
    EXPECT_EQ(&Specs::currentCommands(), &Specs::commands_quillet());
    Globals::currentDevive = "Wendal";
    EXPECT_TRUE(Specs::currentCommands().isEmpty());
    Globals::currentDevive = saved;
}

TEST(SpecsTest, CategoryTableAndColours) {
    // Colours are 24-bit RGB written in decimal: 26214 is 0x006666 and 14666327 is 0xDFCA57, the
    // forms the next test uses. The order of the entries counts as well.
    const QList<CategoryEntry> expected{
        {0, "undefined", 13903912}, {1, "Events", 26214},  {2, "Motion", 16165455}, {3, "Voice&Light", 14666327},
        {4, "Control", 7585386},    {5, "Sensing", 4956110}, {6, "Math", 4150402},   {7, "Variate", 6710935},
    };
    EXPECT_EQ(Specs::categories(), expected);
    // This has to stay equal to the colour of entry 7, Variate, just as unknownCategoryColor
    // equals that of entry 0.
    EXPECT_EQ(Specs::variableColor, 6710935);
    EXPECT_EQ(Specs::procedureColor, 6499737);
    EXPECT_EQ(Specs::parameterColor, 5851057);
    EXPECT_EQ(Specs::unknownCategoryColor, 13903912);
}

TEST(SpecsTest, ColourAndNameOfACategoryId) {
    const struct {
        int id;
        int color;
        const char* name;
    } cases[] = {
        {3, 0xDFCA57, "Voice&Light"}, {103, 0xDFCA57, "Voice&Light"}, {105, 0x4B9FCE, "Sensing"},
        {101, 0x006666, "Events"},     {0, 0xD42828, "undefined"},     {8, 0xD42828, "Unknown"},
        {42, 0xD42828, "Unknown"},     {100, 0xD42828, "Unknown"},     {98, 0xD42828, "Unknown"},
        {-1, 0xD42828, "Unknown"},     {207, 0xD42828, "Unknown"},
    };
    // Ids 101, 103 and 105 read as 1, 3 and 5, but the offset goes no further: 100 is Unknown
    // although 0 is "undefined", and 207 is not taken for 7. Ids 0 and 8 share a colour, so only
    // the name tells the undefined category from an unknown one.
    for (const auto& c : cases) {
        EXPECT_EQ(Specs::blockColor(c.id), c.color) << c.id;
        EXPECT_EQ(Specs::nameForCategory(c.id), c.name) << c.id;
    }
}

TEST(SpecsTest, CategoryEntryByName) {
    EXPECT_EQ(Specs::entryForCategory("Motion"), (CategoryEntry{2, "Motion", 16165455}));
    EXPECT_EQ(Specs::entryForCategory("Variate"), (CategoryEntry{7, "Variate", 0x666697}));
    // A failed lookup returns an entry with id 1, the name as given and pure red, 0xFF0000. Id 1
    // also belongs to Events, so the id alone does not show that nothing was found. Case and
    // trailing blanks count.
    for (const char* name : {"motion", "Motion ", "Looks", ""})
        EXPECT_EQ(Specs::entryForCategory(name), (CategoryEntry{1, name, 16711680})) << '"' << name << '"';
}

TEST(SpecsTest, VariableOpsNameTheirTableRows) {
    for (const auto& m : kModels) {
        // The constants must match the op strings in all three tables; renaming an op in just one
        // place breaks this lookup.
        EXPECT_EQ(Specs::specForOp(m.table(), Specs::SET_VAR)->category, Specs::dataCategory) << m.name;
        EXPECT_EQ(Specs::specForOp(m.table(), Specs::CHANGE_VAR)->category, Specs::dataCategory) << m.name;
        // Variable reporters are made by name, never from a row.
        EXPECT_EQ(Specs::specForOp(m.table(), Specs::GET_VAR), nullptr) << m.name;
    }
}
