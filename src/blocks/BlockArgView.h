#pragma once
// The widgets of one argument slot (first form).

#include "platform/display/Node.h"

class BlockArg;

class BlockArgView : public Node {
    Q_OBJECT
public:
    explicit BlockArgView(BlockArg* arg) : arg_(arg) {}
    void measure() {}

private:
    BlockArg* arg_;
};
