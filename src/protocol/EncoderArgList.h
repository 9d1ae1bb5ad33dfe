#pragma once
// An op and its argument values given up front, for callers that have them at hand (tests,
// tools). The values follow the forms EncoderArgs describes.

#include <QVariantList>

#include "protocol/EncoderArgs.h"

class EncoderArgList final : public EncoderArgs {
public:
    EncoderArgList(QString op, QVariantList values) : op_(std::move(op)), values_(std::move(values)) {}

    QString op() const override { return op_; }
    QVariant arg(int i) const override { return i >= 0 && i < values_.size() ? values_[i] : QVariant(); }

private:
    QString op_;
    QVariantList values_;
};
