// Every row of the three block tables parses and builds, headless and shown.
#include <gtest/gtest.h>

#include <memory>

#include "program/Specs.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockView.h"

namespace {

// Goes through the block table of each model twice, first splitting the specs into tokens and then
// building a block and its figure from each row. Separator rows are skipped, as they describe no
// block. Slots are counted here from the tokens alone, which gives a measure independent of the
// arguments the block builds.
struct Model {
    const char* name;
    const QList<BlockSpec>& (*table)();
};

// The name is more than a label for messages: it is also passed to BlockArg::menuItems(), so it
// has to be spelled as that lookup expects.
const Model kModels[] = {{"Tarvik", &Specs::commands_Tarvik}, {"Pimlo", &Specs::commands_pimlo},
                         {"Quillet", &Specs::commands_quillet}};

// Counts tokens with a known letter after the percent sign: "move %m.direction speed %n" gives 2.
// The size test keeps a lone "%" from being read past its end.
int slotCount(const QString& spec) {
    int n = 0;
    for (const QString& t : Block::tokenize(spec))
        if (t.size() >= 2 && t[0] == QLatin1Char('%') && QStringLiteral("bcdmnsp").contains(t[1])) ++n;
    return n;
}

TEST(BlockTables, EveryRowParsesWithinItsSlots) {
    for (const Model& m : kModels) {
        for (const BlockSpec& row : m.table()) {
            if (row.isSeparator()) continue;
            const QString what = QStringLiteral("%1 %2").arg(QString::fromLatin1(m.name), row.op);
            const QStringList tokens = Block::tokenize(row.spec);
            EXPECT_FALSE(tokens.isEmpty()) << what.toStdString();
            // A default too many would be set nowhere when the block is built, so a surplus in a
            // row shows only here.
            EXPECT_LE(row.defaults.size(), slotCount(row.spec)) << what.toStdString();
            for (const QString& t : tokens) {
                // only the kinds the tables are meant to use
                if (t.startsWith(QLatin1Char('%')) && t.size() >= 2) {
                    EXPECT_TRUE(QStringLiteral("bmns").contains(t[1])) << what.toStdString() << " " << t.toStdString();
                }
            }
        }
    }
}

TEST(BlockTables, EveryRowBuildsWithItsDefaultsAndMenus) {
    for (const Model& m : kModels) {
        const QString model = QString::fromLatin1(m.name);
        for (const BlockSpec& row : m.table()) {
            if (row.isSeparator()) continue;
            const std::string what = (model + " " + row.op).toStdString();
            Block b(row);
            // Stops the test on a mismatch, since the checks below pair slots and defaults by
            // index.
            ASSERT_EQ(b.args().size(), slotCount(row.spec)) << what;
            for (int i = 0; i < b.args().size(); ++i) {
                BlockArg* slot = b.args()[i].slot;
                ASSERT_NE(slot, nullptr) << what;
                // Offered rows: a menu has items, and a menu default is one of them. Hidden rows
                // may name menus no model offers.
                const bool offeredMenu = slot->type == QLatin1String("m") && slot->menuName != QLatin1String("var") &&
                                         !Specs::isHiddenCategory(row.category);
                if (!offeredMenu) continue;
                const QStringList items = BlockArg::menuItems(model, slot->menuName);
                EXPECT_FALSE(items.isEmpty()) << what;
                // A row may give fewer defaults than it has slots; the remaining menus are checked
                // for items only.
                if (i < row.defaults.size()) {
                    EXPECT_TRUE(items.contains(row.defaults[i].toString())) << what << " " << slot->menuName.toStdString();
                }
            }
            // The block lives for one round of the loop and takes its figure with it when it goes,
            // so the figure is not deleted here.
            BlockView* v = BlockView::make(&b);
            EXPECT_GE(v->blockWidth(), 14) << what;
            EXPECT_GT(v->blockHeight(), 0) << what;
        }
    }
}

}  // namespace
