/*
 * Ties a figure to its block; destroying the figure also deletes a parentless block.
 */
#include "blocks/BlockView.h"

#include "blocks/Block.h"

BlockView::BlockView(Block* block) : block_(block) {}

BlockView::~BlockView() {
    if (block_ && !block_->deleting_) {
        block_->view_ = nullptr;
        if (!block_->parentBlock()) delete block_;
    }
}
