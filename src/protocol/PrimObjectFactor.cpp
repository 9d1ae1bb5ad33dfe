/*
 * Picks the encoder table for a model and runs blocks through it. forModel() hands the caller a
 * new table object of its own, matching the display name exactly, case included. creatObj() then
 * finds the row by the block's op and calls its encoder, which reads slots through the helpers at
 * the end, so every conversion goes through NumberText.
 */
#include "protocol/PrimObjectFactor.h"

#include <algorithm>

#include "text/NumberText.h"
#include "protocol/PimloPrimtFactor.h"
#include "protocol/QuilletPrimFactor.h"
#include "protocol/TarvikPrimFactor.h"

std::unique_ptr<PrimObjectFactor> PrimObjectFactor::forModel(const QString& displayName) {
    if (displayName == QLatin1String("Tarvik")) return std::make_unique<TarvikPrimFactor>();
    if (displayName == QLatin1String("Pimlo")) return std::make_unique<PimloPrimtFactor>();
    if (displayName == QLatin1String("Quillet")) return std::make_unique<QuilletPrimFactor>();
    return nullptr;
}

QString PrimObjectFactor::creatObj(const EncoderArgs& block, quint32 serial) const {
    const auto row = primTable.constFind(block.op());
    if (row == primTable.constEnd()) return QString();
    return (*row)(block, serial);
}

QStringList PrimObjectFactor::ops() const {
    QStringList out = primTable.keys();
    // QHash gives its keys in no fixed order, so the sort makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

QString PrimObjectFactor::itemText(const QVariant& item) { return NumberText::toText(item); }

quint32 PrimObjectFactor::unsignedArg(const EncoderArgs& block, int i) {
    return NumberText::toUint32(NumberText::toNumber(block.arg(i)));
}

qint32 PrimObjectFactor::signedArg(const EncoderArgs& block, int i) {
    return NumberText::toInt32(NumberText::toNumber(block.arg(i)));
}

double PrimObjectFactor::realArg(const EncoderArgs& block, int i) { return NumberText::toNumber(block.arg(i)); }
