#pragma once
// The figure of a block on the stage (first form: mirrors nothing yet).

#include "platform/display/Node.h"

class Block;

class BlockView : public Node {
    Q_OBJECT
public:
    explicit BlockView(Block* block);
    ~BlockView() override;

    Block* block() const { return block_; }
    void rebuildItems() {}
    void relayout() {}
    void adoptChild(Block*) {}
    void detachedFromParent() {}
    void placeBeside(Block*) {}
    void setLoose(Block*, Node*) {}
    void runFeedbackChanged() {}
    qreal blockHeight() const { return 0; }
    qreal substack1y() const { return 0; }

private:
    Block* block_;
};
