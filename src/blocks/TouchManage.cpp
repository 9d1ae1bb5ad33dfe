/*
 * Keeps one app-wide list of block pointers it does not own, each at most once. A block has to be
 * unregistered before it is destroyed.
 */
#include "blocks/TouchManage.h"

TouchManage& TouchManage::getInstance() {
    static TouchManage instance;
    return instance;
}

void TouchManage::registerBlock(BlockView* block) {
    if (block && !blocks_.contains(block)) blocks_ << block;
}

void TouchManage::unregisterBlock(BlockView* block) { blocks_.removeAll(block); }

bool TouchManage::isRegistered(const BlockView* block) const { return blocks_.contains(const_cast<BlockView*>(block)); }
