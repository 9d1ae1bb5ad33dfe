#pragma once
// The drag manager: knows every block that may be picked up. For now it only keeps the list;
// the canvas's dragging builds on it.

#include <QList>

class BlockView;

class TouchManage {
public:
    static TouchManage& getInstance();

    void registerBlock(BlockView* block);
    void unregisterBlock(BlockView* block);
    bool isRegistered(const BlockView* block) const;
    int count() const { return int(blocks_.size()); }

private:
    TouchManage() = default;
    QList<BlockView*> blocks_;
};
