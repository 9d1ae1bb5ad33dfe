#pragma once
// A model's encoder table: from a block op to the function that turns such a block into the
// complete message text for the robot. The table is filled once by the model's subclass
// (TarvikPrimFactor, PimloPrimtFactor, QuilletPrimFactor) and never changes; an op without a row
// is no robot command for that model and runs as a built-in instead. Each model also has the
// two texts the coding screen sends itself when Play and Stop are pressed.
//
// Encoders read the block through EncoderArgs and convert the values with the helpers below:
// menu items through code tables (an item the table lacks gives the table's fallback), numbers
// through NumberText.

#include <QHash>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

#include "protocol/EncoderArgs.h"

class PrimObjectFactor {
public:
    // Builds the message for a block with the given serial (its ID).
    using Encoder = std::function<QString(const EncoderArgs& block, quint32 serial)>;

    virtual ~PrimObjectFactor() = default;
    PrimObjectFactor(const PrimObjectFactor&) = delete;
    PrimObjectFactor& operator=(const PrimObjectFactor&) = delete;

    // The table of the model with this display name ("Tarvik", "Pimlo", "Quillet"); null for
    // the models without block coding.
    static std::unique_ptr<PrimObjectFactor> forModel(const QString& displayName);

    // Whether the table has a row for `op`.
    bool cheakOpExist(const QString& op) const { return primTable.contains(op); }
    // The message of the block's row with `serial`; the empty text for an op without a row.
    QString creatObj(const EncoderArgs& block, quint32 serial) const;
    // The ops that have rows, sorted.
    QStringList ops() const;

    // Sent by the coding screen when Play is pressed with the link up, and when Stop is pressed.
    virtual QString runStartCommand() const = 0;
    virtual QString stopCommand() const = 0;

protected:
    PrimObjectFactor() = default;

    template <typename T>
    struct Code {
        const char* item;
        T code;
    };
    // The code of a menu item, or `otherwise` for an item the table lacks. A reporter's number
    // is matched by its text (90 as "90").
    template <typename T>
    static T codeOf(const QVariant& item, std::initializer_list<Code<T>> table, T otherwise = T()) {
        const QString text = itemText(item);
        for (const Code<T>& c : table)
            if (text == QLatin1String(c.item)) return c.code;
        return otherwise;
    }
    static QString itemText(const QVariant& item);

    // Slot `i` converted: ToUint32 of its number (no number gives 0, -1 gives 4294967295),
    // ToInt32 of it (-1 stays -1), or its number as it is (no number gives NaN).
    static quint32 unsignedArg(const EncoderArgs& block, int i);
    static qint32 signedArg(const EncoderArgs& block, int i);
    static double realArg(const EncoderArgs& block, int i);

    QHash<QString, Encoder> primTable;
};
