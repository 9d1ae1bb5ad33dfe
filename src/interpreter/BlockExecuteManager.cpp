/*
 * Carries a robot block from request to answer over several evaluations. primExtensionOp sends
 * through request(), yields while the block waits, and returns the response after
 * reporterCompleted has set state 2. The waiting list holds unowned block pointers in the order
 * they joined, which matching without serials relies on.
 */
#include "interpreter/BlockExecuteManager.h"

#include <algorithm>
#include <array>

#include "program/Block.h"
#include "interpreter/CodingApp.h"
#include "interpreter/Interpreter.h"
#include "protocol/EncoderArgs.h"
#include "text/NumberText.h"
#include "protocol/PrimObjectFactor.h"
#include "base/GlobalState.h"
#include "base/Logger.h"

namespace {
// The block's argument values, each evaluated once, before the encoder reads them: a reporter
// in a slot would otherwise be asked again for every read.
class EvaluatedArgs final : public EncoderArgs {
public:
    EvaluatedArgs(Interpreter* interp, Block* b) : block_(b) {
        // At most eight arguments are evaluated: with ten, count_ is 8 and arg(8) gives an invalid
        // QVariant, as a negative index does.
        count_ = std::min<int>(static_cast<int>(b->args().size()), static_cast<int>(values_.size()));
        for (int i = 0; i < count_; ++i) values_[i] = interp->arg(b, i);
    }
    QString op() const override { return block_->op; }
    QVariant arg(int i) const override { return i >= 0 && i < count_ ? values_[i] : QVariant(); }

private:
    Block* block_;
    std::array<QVariant, 8> values_;
    int count_ = 0;
};
}  // namespace

BlockExecuteManager::BlockExecuteManager(CodingApp* app, Interpreter* interp, const QString& model)
    : app_(app), interp_(interp), primObjFactor_(PrimObjectFactor::forModel(model)),
      bySerial_(model != GlobalState::pimlo) {
    waiting_.reserve(16);
}

BlockExecuteManager::~BlockExecuteManager() = default;

bool BlockExecuteManager::cheakOpExist(const QString& op) const {
    return primObjFactor_ && primObjFactor_->cheakOpExist(op);
}

QVariant BlockExecuteManager::primExtensionOp(Block* b) {
    switch (b->requestState) {
    case 2:
        // Back to idle before returning, so the next evaluation sends a new request.
        b->requestState = 0;
        return b->response;
    case 0:
        request(b->op, b);
        b->requestState = 1;
        interp_->doYield();
        return {};
    default:
        interp_->doYield();
        return {};
    }
}

void BlockExecuteManager::request(const QString&, Block* b) {
    // A block already waiting keeps its place and is not listed twice, but its message is sent
    // again.
    if (std::find(waiting_.begin(), waiting_.end(), b) == waiting_.end()) waiting_.push_back(b);
    const EvaluatedArgs args(interp_, b);
    const QString text = primObjFactor_ ? primObjFactor_->creatObj(args, b->ID) : QString();
    logger(this, "request {0}: {1}", b->ID, text);
    if (app_) app_->sendData(text);
}

void BlockExecuteManager::reporterCompleted(const QString& text) {
    Block* found = nullptr;
    QVariant value;
    if (bySerial_) {
        // For "7_35", serial 7 finds the block and "35" is the value. Without an underscore the
        // block is still matched, but its value stays invalid.
        const QStringList pieces = text.split(QLatin1Char('_'));
        const double n = NumberText::toNumber(pieces.first());
        const quint32 serial = NumberText::toUint32(n);
        if (pieces.size() > 1) value = pieces.at(1);
        auto it = std::find_if(waiting_.begin(), waiting_.end(), [serial](Block* b) { return b->ID == serial; });
        if (it != waiting_.end()) {
            found = *it;
            waiting_.erase(it);
        }
    } else {
        value = text;
        // No serial here: the front of the list is the block that has waited longest.
        if (!waiting_.empty()) {
            found = waiting_.front();
            waiting_.erase(waiting_.begin());
        }
    }
    if (!found) {
        logger(this, "reply matches no waiting block: {0}", text);
        return;
    }
    // Only the exact words true and false become booleans; a number stays text, so "35" is stored
    // as a string.
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        if (s == QLatin1String("true")) value = true;
        else if (s == QLatin1String("false")) value = false;
    }
    found->response = value;
    found->requestState = 2;
}

// Replies that come while the list is empty are only logged.
void BlockExecuteManager::clearWaitRespondDict() { waiting_.clear(); }
