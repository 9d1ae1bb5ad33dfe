#pragma once
// One row of a model's block table: the block's label template, its shape code, its category, its
// operation and the values its slots start with. Rows are plain data; blocks are built from them,
// the palette and the manual list them, and the project reader finds a block's row by its op.

#include <QString>
#include <QVariantList>

struct BlockSpec {
    QString spec;           // label template, also the catalogue key of the shown text
    QString type;           // shape code: " ", "b", "r", "h", "c", "cf", "e", "f", ...
    int category = 0;       // a row of the category table, or a hidden category (98, 99)
    QString op;             // operation name: selects the encoder or primitive, named in project files
    QVariantList defaults;  // numbers (double) or texts, in slot order; may be fewer than the slots

    // A separator row marks a group boundary; the palette draws nothing for it.
    static BlockSpec separator() { return BlockSpec{QStringLiteral("-"), QString(), 0, QString(), {}}; }
    bool isSeparator() const { return op.isEmpty() && spec == QLatin1String("-"); }
};
