#pragma once
// The request manager: runs every block whose op is a robot command of the current model. The
// first evaluation sends the block's message (built by the model's encoder table with the
// block's ID as serial) and parks the block on the waiting list; the thread then waits until a
// reply is matched to it. Tarvik and Quillet replies ("7_35") are matched by serial, Pimlo
// replies (a bare value) to the oldest request. There is no time-out: only a stop ends a wait.
//
// Request states of a block: 0 idle, 1 sent (on the waiting list), 2 answered (`response` holds
// the value, which the next evaluation returns).

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Block;
class CodingApp;
class Interpreter;
class PrimObjectFactor;

class BlockExecuteManager final {
public:
    BlockExecuteManager(CodingApp* app, Interpreter* interp, const QString& model);
    ~BlockExecuteManager();

    // Whether the model's encoder table has a row for op.
    bool cheakOpExist(const QString& op) const;
    // The run operation of robot blocks: the reply's value once it is in, none while waiting.
    QVariant primExtensionOp(Block* b);
    // Sends the block's message and puts it on the waiting list.
    void request(const QString& op, Block* b);
    // One reply frame's inner text.
    void reporterCompleted(const QString& text);
    void clearWaitRespondDict();

    const std::vector<Block*>& waiting() const { return waiting_; }

private:
    CodingApp* app_;
    Interpreter* interp_;
    std::unique_ptr<PrimObjectFactor> primObjFactor_;
    // Replies carry the block's serial (Tarvik, Quillet) rather than answering the oldest.
    bool bySerial_ = true;
    std::vector<Block*> waiting_;
};
