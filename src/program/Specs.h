#pragma once
// The block language as data: one table of block rows per block-programmable model (its whole
// vocabulary, separators included), the category table with names and colours, the colours of
// variable, procedure and parameter blocks, the op names other parts test for, and a few
// lookups. No state: the tables are built once, on first use, and never change.
//
// The three tables share most rows; each is put together from the same groups in the same
// order (green flag, model rows, control, model sensing, math, variables, hidden rows), so a
// row that two models share is one definition.

#include <QList>
#include <QString>

#include "program/BlockSpec.h"


// One row of the category table. Colours are 24-bit RGB values.
struct CategoryEntry {
    int id = 0;
    QString name;
    int color = 0;

    bool operator==(const CategoryEntry&) const = default;
};

class Specs {
public:
    // Category IDs.
    static constexpr int eventsCategory = 1;
    static constexpr int motionCategory = 2;
    static constexpr int looksCategory = 3;
    static constexpr int controlCategory = 4;
    static constexpr int operatorsCategory = 6;
    static constexpr int dataCategory = 7;
    static constexpr int myBlocksCategory = 10;
    static constexpr int extensionsCategory = 20;
    // Rows of these two categories are never offered, but their ops still load from projects.
    static constexpr int obsoleteCategory = 98;
    static constexpr int internalCategory = 99;
    static bool isHiddenCategory(int id) { return id == obsoleteCategory || id == internalCategory; }

    // Colours.
    static constexpr int variableColor = 0x666697;
    static constexpr int procedureColor = 0x632D99;
    static constexpr int parameterColor = 0x5947B1;
    // The colour of a category ID the table lacks.
    static constexpr int unknownCategoryColor = 0xD42828;
    // The colour of the row `entryForCategory` makes up for a name the table lacks.
    static constexpr int madeUpCategoryColor = 0xFF0000;

    // Op names.
    static inline const QString GET_VAR = QStringLiteral("readVariable");
    static inline const QString SET_VAR = QStringLiteral("setVar:to:");
    static inline const QString CHANGE_VAR = QStringLiteral("changeVar:by:");
    static inline const QString GET_LIST = QStringLiteral("contentsOfList:");
    static inline const QString CALL = QStringLiteral("call");
    static inline const QString PROCEDURE_DEF = QStringLiteral("procDef");
    static inline const QString GET_PARAM = QStringLiteral("getParam");

    // The category table, IDs 0 to 7 in order.
    static const QList<CategoryEntry>& categories();

    // The block tables of the three models.
    static const QList<BlockSpec>& commands_pimlo();
    static const QList<BlockSpec>& commands_Tarvik();
    static const QList<BlockSpec>& commands_quillet();

    // The block table of a model by display name; an empty table for a model without block coding.
    static const QList<BlockSpec>& commandsFor(const QString& model);
    // The block table of `Globals::currentDevive`.
    static const QList<BlockSpec>& currentCommands();

    // The first row of the table with that op, or null; separators are never found.
    static const BlockSpec* specForOp(const QList<BlockSpec>& table, const QString& op);

    // The colour of a category; an ID above 100 counts as ID - 100. The unknown colour if the
    // table has no such row.
    static int blockColor(int categoryID);
    // The row with exactly that name; otherwise a new row (1, name, #FF0000).
    static CategoryEntry entryForCategory(const QString& name);
    // The name of a category; an ID above 100 counts as ID - 100. "Unknown" if there is none.
    static QString nameForCategory(int categoryID);

    // True for the names that have a picture: "greenFlag", "stop", "turnLeft", "turnRight".
    static bool hasIcon(const QString& name);
    // The asset symbol of an icon name's picture; empty for a name without one (the block then
    // shows the name as a word). The block figure builds the picture.
    static QString iconSymbol(const QString& name);

    Specs() = delete;
};
