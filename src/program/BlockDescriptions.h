#pragma once
// The short description the block manual shows under each block, per model and op. English
// texts, the catalogue keys of their translations; `shown` translates. Each model's list runs in
// the order of its block table and covers every row the manual can show: the green-flag hat
// has the empty description, the hidden rows (categories 98, 99) have none.

#include <QList>
#include <QString>
#include <optional>

struct BlockDescription {
    QString op;
    QString text;
};

class BlockDescriptions {
public:
    static const QList<BlockDescription>& PimloIntroObj();
    static const QList<BlockDescription>& TarvikIntroObj();
    static const QList<BlockDescription>& quillet_introObj();

    // The list of a model by display name; empty for a model without block coding.
    static const QList<BlockDescription>& forModel(const QString& model);

    // The English description of an op in a model's list, or none when the list lacks the op.
    static std::optional<QString> descriptionOf(const QString& model, const QString& op);

    // The translated description of an op for `Globals::currentDevive`; empty when there is none.
    static QString shown(const QString& op);

    BlockDescriptions() = delete;
};
